#include "Screen.h"

#include "Handles.h"

namespace ui {

int ScreenPixelsPerInch() {
    WindowDC screen(nullptr);
    return screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

}  // namespace ui
