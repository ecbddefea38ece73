// The system's colour picker, remembering its colour and custom colours for the run.
#pragma once
#include "Graphics.h"
#include "Win.h"

#include <array>

namespace ui {

class ColorDialog {
public:
    ui::Color Color = 0;  // opens at this colour; after OK, the picked one (always plain RGB)
    std::array<COLORREF, 16> CustomColors;

    ColorDialog() { CustomColors.fill(RGB(255, 255, 255)); }

    // Opens in its basic form; the custom colour part can be opened. Custom colours defined
    // in it are kept only when the user confirms. Cancel changes nothing.
    bool Execute(HWND owner);

    // The system call that shows the picker; tests drive the dialog through it.
    using ChooseColorFn = BOOL(WINAPI*)(LPCHOOSECOLORW);
    static ChooseColorFn ChooseColorCall;
};

}  // namespace ui
