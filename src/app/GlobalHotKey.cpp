/*
 * Holds at most one system-wide hotkey for a window. Set gives back the old combination before it
 * tries the new one. value_ becomes non-zero only after a successful registration, so Release
 * unregisters just what is held.
 */
#include "GlobalHotKey.h"

#include "../core/dialogs/OptionRules.h"
#include "../ui/Application.h"
#include "../ui/Error.h"

#include <optional>
#include <string>

using resources::TextId;

namespace app {

namespace {
// The key's own name as the keyboard layout gives it ("F9", "Пробел"...).
std::wstring KeyName(int value) {
    const UINT key = static_cast<UINT>(value & 0xFF);
    // GetKeyNameTextW takes the scan code in bits 16 to 23 and the extended flag in bit 24: F9,
    // scan code 0x43, gives 0x430000.
    LONG scan = static_cast<LONG>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    if ((value >> 8) & dialogs::kHotKeyExtended) scan |= 1 << 24;
    wchar_t name[64] = {};
    if (scan && GetKeyNameTextW(scan, name, 64) > 0) return name;
    wchar_t code[16];
    wsprintfW(code, L"#%u", key);
    return code;
}
}  // namespace

void GlobalHotKey::Release() {
    if (value_) UnregisterHotKey(window_, kId);
    value_ = 0;
}

void GlobalHotKey::Set(int value) {
    if (value == value_) return;
    Release();
    std::optional<dialogs::HotKeyCombo> combo = dialogs::HotKeyFromValue(value);
    if (!combo) return;
    if (!RegisterHotKey(window_, kId, combo->modifiers | MOD_NOREPEAT, combo->key)) {
        // Read at once, since the calls that build the text may overwrite it.
        const DWORD error = GetLastError();
        const std::wstring text = dialogs::HotKeyText(value, KeyName(value));
        if (error == ERROR_HOTKEY_ALREADY_REGISTERED)
            throw ui::Error(ui::Text(TextId::HotKeyTaken, {text}));
        throw ui::Error(ui::Text(TextId::HotKeyNotAssigned, {text}));
    }
    value_ = value;
}

}  // namespace app
