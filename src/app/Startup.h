// Start-up and shut-down of the program, shared by the program's entry point and its tests.
#pragma once
#include "../ui/Win.h"

#include <string_view>

class TMainForm;
class THelpForm;
class TTextPositionForm;
class TTextSettingsForm;
class TPictPositionForm;
class TPictSettingsForm;
class TSelectFolderDialog;
class TOptionsForm;
class TMaskForm;

namespace app {

// The program's windows, each of its own kind, in their order of creation: set while the window
// exists, null before StartUp and after ShutDown. Each window is given the others it works with
// when it is made; nothing else reaches them through here but the program's start and its tests.
struct Windows {
    TMainForm* main = nullptr;
    THelpForm* help = nullptr;
    TTextPositionForm* textPosition = nullptr;
    TTextSettingsForm* textSettings = nullptr;
    TPictPositionForm* pictPosition = nullptr;
    TPictSettingsForm* pictSettings = nullptr;
    TSelectFolderDialog* selectFolder = nullptr;
    TOptionsForm* options = nullptr;
    TMaskForm* mask = nullptr;
};
// The running program's windows.
const Windows& ProgramWindows();

// Initialises the application, sets its title and language (the command line's, else the stored
// one) and creates the windows in the order of Windows, then puts the program in
// the background as its options and the command line's switches say.
void StartUp(HINSTANCE instance, std::wstring_view commandLine = {});
// Runs the event loop until the main window is closed; the main window shows first unless the
// program starts in the notification area.
void Run();
// Destroys the windows in reverse order of creation.
void ShutDown();

}  // namespace app
