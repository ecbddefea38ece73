// The system's colour picker, remembering its colour and custom colours for the run.
#pragma once
#include "Graphics.h"
#include "Win.h"
#include "../core/ui/SystemCalls.h"

#include <array>

namespace ui {

// The system call that shows the picker (see SystemCalls.h); tests drive the dialog through it.
class ColorDialogCalls {
public:
    virtual ~ColorDialogCalls() = default;
    virtual BOOL Choose(CHOOSECOLORW& choice) = 0;
    static ColorDialogCalls& System();
};
class SystemColorDialogCalls : public ColorDialogCalls {
public:
    BOOL Choose(CHOOSECOLORW& choice) override;
};

class ColorDialog {
public:
    ui::Color Color = 0;  // opens at this colour; after OK, the picked one (always plain RGB)
    std::array<COLORREF, 16> CustomColors;

    explicit ColorDialog(SystemCalls<ColorDialogCalls> calls = {}) : calls_(calls) {
        CustomColors.fill(RGB(255, 255, 255));
    }

    // Opens in its basic form; the custom colour part can be opened. Custom colours defined
    // in it are kept only when the user confirms. Cancel changes nothing.
    bool Execute(HWND owner);

private:
    SystemCalls<ColorDialogCalls> calls_;
};

}  // namespace ui
