/*
 * Wraps the system hotkey control around value_, which PushState writes to the window and
 * PullState reads back from it.
 */
#include "HotKeyEdit.h"

namespace ui {

void HotKeyEdit::Create(Bounds bounds, const FontDesc& font) {
    Build({.windowClass = HOTKEY_CLASSW,
           .commonControls = ICC_HOTKEY_CLASS,
           .style = WS_TABSTOP | WS_GROUP,
           .exStyle = WS_EX_CLIENTEDGE,
           .bounds = bounds,
           .font = font});
}

void HotKeyEdit::Created() {
    SendMessageW(hwnd_, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
}

void HotKeyEdit::PushState() { SendMessageW(hwnd_, HKM_SETHOTKEY, static_cast<WPARAM>(value_), 0); }

void HotKeyEdit::PullState() const { value_ = LOWORD(SendMessageW(hwnd_, HKM_GETHOTKEY, 0, 0)); }

int HotKeyEdit::Value() const {
    Current();
    return value_;
}

void HotKeyEdit::SetValue(int value) {
    // Keeps the 16 bits a hotkey has, so the stored value matches what PullState later takes from
    // LOWORD.
    value_ = value & 0xFFFF;
    Apply();
}

}  // namespace ui
