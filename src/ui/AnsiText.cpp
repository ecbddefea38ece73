/*
 * Converts between UTF-16 and the system's ANSI code page, measuring each result before filling
 * it.
 */
#include "AnsiText.h"

#include "Win.h"

namespace ui {

std::string ToAnsi(const std::wstring& text) {
    // An empty text has to leave here, as the conversion call fails on a length of 0.
    if (text.empty()) return {};
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring FromAnsi(const std::string& bytes) {
    if (bytes.empty()) return {};
    // The length is passed in, so n counts no ending null.
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

}  // namespace ui
