// The start with Windows: the value "Vistrel" under the user's Run key.
#pragma once
#include "../ui/Win.h"

#include <optional>
#include <string>

namespace app {

struct AutoStartEntry {
    static constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr wchar_t kValueName[] = L"Vistrel";
    static void Write(const std::wstring& text);  // a failure is thrown with its message
    static void Remove();                          // nothing to remove is no failure
    static std::optional<std::wstring> Read();
    static std::wstring ProgramPath();
};

}  // namespace app
