#include "ColorDialog.h"

namespace ui {

ColorDialog::ChooseColorFn ColorDialog::ChooseColorCall = &::ChooseColorW;

bool ColorDialog::Execute(HWND owner) {
    std::array<COLORREF, 16> custom = CustomColors;
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = owner;
    cc.rgbResult = Color & 0x00FFFFFFu;
    cc.lpCustColors = custom.data();
    cc.Flags = CC_RGBINIT;
    if (!ChooseColorCall(&cc)) return false;
    CustomColors = custom;
    Color = cc.rgbResult & 0x00FFFFFFu;
    return true;
}

}  // namespace ui
