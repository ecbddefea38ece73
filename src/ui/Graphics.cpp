/*
 * Turns the program's stored colours and font descriptions into the values GDI takes, and a font
 * into an owned handle or an exception.
 */
#include "Graphics.h"

#include "Error.h"

namespace ui {

COLORREF ColorToRGB(Color color) {
    // clWindowText, 0xFF000008, becomes GetSysColor(8); a value with another top byte just loses
    // that byte.
    if ((color & 0xFF000000u) == kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFF));
    return color & 0x00FFFFFFu;
}

LOGFONTW ToLogFont(const FontDesc& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.height;
    lf.lfWeight = (font.style & fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.style & fsItalic) ? TRUE : FALSE;
    lf.lfUnderline = (font.style & fsUnderline) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.style & fsStrikeOut) ? TRUE : FALSE;
    lf.lfCharSet = font.charset;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    // The structure starts zeroed and at most 31 characters are copied, so a long name is cut but
    // still null-terminated.
    font.name.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return lf;
}

UniqueFont CreateFontFrom(const FontDesc& font) {
    LOGFONTW lf = ToLogFont(font);
    UniqueFont f(CreateFontIndirectW(&lf));
    if (!f) throw Error(resources::MessageId::OutOfSystemResources);
    return f;
}

}  // namespace ui
