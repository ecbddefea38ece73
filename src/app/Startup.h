// Start-up and shut-down of the program, shared by the program's entry point and its tests.
#pragma once
#include "../ui/Win.h"

#include <string_view>

namespace app {

// Initialises the application, sets its title and language (the command line's, else the stored
// one) and creates the windows in order (the options window last), then puts the program in
// the background as its options and the command line's switches say.
void StartUp(HINSTANCE instance, std::wstring_view commandLine = {});
// Runs the event loop until the main window is closed; the main window shows first unless the
// program starts in the notification area.
void Run();
// Destroys the windows in reverse order of creation.
void ShutDown();

}  // namespace app
