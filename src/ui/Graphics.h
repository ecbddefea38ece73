// Colours and font descriptions as the program stores and passes them around, and their GDI
// forms.
#pragma once
#include "Handles.h"
#include "Win.h"

#include <cstdint>
#include <string>

namespace ui {

// 0x00BBGGRR, or 0xFF000000 plus a system colour index.
using Color = std::uint32_t;
constexpr Color kSystemColorFlag = 0xFF000000u;
constexpr Color clBlack = 0x000000u;
constexpr Color clBlue = 0xFF0000u;
constexpr Color clWindow = kSystemColorFlag | 5;
constexpr Color clWindowText = kSystemColorFlag | 8;
constexpr Color clBtnFace = kSystemColorFlag | 15;

enum FontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

constexpr std::uint8_t kDefaultCharset = 1;  // DEFAULT_CHARSET

// Height < 0 is the character height, > 0 the cell height, as in LOGFONT.
struct FontDesc {
    std::wstring name = L"MS Sans Serif";
    int height = -11;
    Color color = clWindowText;
    std::uint8_t style = 0;
    std::uint8_t charset = kDefaultCharset;

    bool operator==(const FontDesc&) const = default;
};

// The interface font at a character height in pixels.
inline FontDesc UiFont(int pixels, Color color = clBlack, std::uint8_t style = 0) {
    return FontDesc{L"MS Sans Serif", -pixels, color, style, kDefaultCharset};
}

COLORREF ColorToRGB(Color color);
LOGFONTW ToLogFont(const FontDesc& font);
UniqueFont CreateFontFrom(const FontDesc& font);  // throws when the system has no room

}  // namespace ui
