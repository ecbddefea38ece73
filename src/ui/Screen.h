// Facts about the screen the program's windows and frames are on.
#pragma once

namespace ui {

// The screen's vertical pixels per inch (96 when it cannot be asked), for font sizes.
int ScreenPixelsPerInch();

}  // namespace ui
