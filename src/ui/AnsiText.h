// The user's text at its 8-bit edges (settings, text files): the system's ANSI code page.
#pragma once
#include <string>

namespace ui {

std::string ToAnsi(const std::wstring& text);
std::wstring FromAnsi(const std::string& bytes);

}  // namespace ui
