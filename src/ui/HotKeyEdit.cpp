#include "HotKeyEdit.h"

namespace ui {

void HotKeyEdit::Create(Bounds bounds, const FontDesc& font) {
    MakeWindow(bounds, font, L"", WS_GROUP, [this, bounds, font] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_HOTKEY_CLASS};
        InitCommonControlsEx(&icc);
        CreateWindowFor(HOTKEY_CLASSW, L"", WS_TABSTOP | WS_GROUP, WS_EX_CLIENTEDGE, bounds, font);
        SendMessageW(hwnd_, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
        SendMessageW(hwnd_, HKM_SETHOTKEY, static_cast<WPARAM>(value_), 0);
    });
}

int HotKeyEdit::Value() const {
    if (!hwnd_) return value_;
    return LOWORD(SendMessageW(hwnd_, HKM_GETHOTKEY, 0, 0));
}

void HotKeyEdit::SetValue(int value) {
    if (!hwnd_) {
        value_ = value & 0xFFFF;
        return;
    }
    SendMessageW(hwnd_, HKM_SETHOTKEY, static_cast<WPARAM>(value & 0xFFFF), 0);
}

}  // namespace ui
