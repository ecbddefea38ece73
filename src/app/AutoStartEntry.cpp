/*
 * Keeps one string value under the current user's Run key, opening the key anew in each call with
 * just the access right needed. Write throws on failure, Remove stays silent and Read returns an
 * empty optional.
 */
#include "AutoStartEntry.h"

#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../ui/Handles.h"

using resources::TextId;

namespace app {

std::wstring AutoStartEntry::ProgramPath() {
    // Room for the longest path Windows allows; a failed call returns 0, which leaves the path
    // empty.
    std::wstring path(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return path;
}

void AutoStartEntry::Write(const std::wstring& text) {
    HKEY raw = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr);
    ui::UniqueRegistryKey key(status == ERROR_SUCCESS ? raw : nullptr);
    if (key) {
        status = RegSetValueExW(key.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // One check covers both steps: status still holds the create error when the key did not open.
    if (status != ERROR_SUCCESS) throw ui::Error(std::wstring(ui::Text(TextId::AutoStartNotWritten)));
}

void AutoStartEntry::Remove() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &raw) != ERROR_SUCCESS) return;
    ui::UniqueRegistryKey key(raw);
    RegDeleteValueW(key.Get(), kValueName);
}

std::optional<std::wstring> AutoStartEntry::Read() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return std::nullopt;
    ui::UniqueRegistryKey key(raw);
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.Get(), kValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    // A registry string may lack its terminator, hence one spare zero: "abc" stored in 8 bytes
    // gets 5 characters, cut back to 3 below.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), kValueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
    return text;
}

}  // namespace app
