// The window in front, as the quiet-in-full-screen option sees it.
#pragma once

namespace app {

// True when the window in front is a program in full screen (BackgroundRules.h says when).
bool FullScreenWindowInFront();

}  // namespace app
