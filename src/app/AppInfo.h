// The program's name, version and the maker's contact lines, kept in one place: the web
// address label and the about message show the same address.
#pragma once

#include "Version.h"

namespace app {

inline constexpr wchar_t kAppTitle[] = L"Vistrel";
// The main window's class, its own so that a second start finds the running copy's window.
inline constexpr wchar_t kMainWindowClass[] = L"VistrelMain";
inline constexpr wchar_t kVersionText[] = L"" VISTREL_VERSION_TEXT;
inline constexpr wchar_t kWebAddress[] = L"lumovant.example";
inline constexpr wchar_t kSupportEmail[] = L"support@lumovant.example";
inline constexpr wchar_t kNotice[] = L"© Lumovant, 2026";

}  // namespace app
