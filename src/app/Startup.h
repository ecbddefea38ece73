// Start-up and shut-down of the program, shared by the program's entry point and its tests.
#pragma once
#include "../ui/Win.h"

namespace app {

// Initialises the application, sets its title and creates the seven windows in order.
void StartUp(HINSTANCE instance);
// Destroys the windows in reverse order of creation.
void ShutDown();

}  // namespace app
