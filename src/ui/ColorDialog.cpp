/*
 * Runs the system colour picker on local copies of the colour and the custom colours and stores
 * both only when the call succeeds; System hands out one shared object for that call.
 */
#include "ColorDialog.h"

namespace ui {

BOOL SystemColorDialogCalls::Choose(CHOOSECOLORW& choice) { return ChooseColorW(&choice); }

ColorDialogCalls& ColorDialogCalls::System() {
    static SystemColorDialogCalls calls;
    return calls;
}

bool ColorDialog::Execute(HWND owner) {
    std::array<COLORREF, 16> custom = CustomColors;
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.rgbResult = Color & 0x00FFFFFFu;
    cc.lpCustColors = custom.data();
    cc.Flags = CC_RGBINIT;
    if (!calls_->Choose(cc)) return false;
    CustomColors = custom;
    Color = cc.rgbResult & 0x00FFFFFFu;
    return true;
}

}  // namespace ui
