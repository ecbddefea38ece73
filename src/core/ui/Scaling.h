// A window's layout at the display's pixels per inch: the design is drawn at 96 and every
// length of it (positions, sizes, fonts, pictures) is scaled by the window's DPI / 96.
#pragma once
#include <cstdint>
#include <vector>

namespace ui {

constexpr int kDesignDpi = 96;

struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
};

// Bounds given within a frame (a group box), as bounds within the form.
constexpr Bounds Within(Bounds frame, Bounds local) {
    return {frame.left + local.left, frame.top + local.top, local.width, local.height};
}

// a × b / c rounded to the nearest whole number, halves away from zero, as the system's MulDiv
// rounds it; -1 when c is 0 or the result is beyond int, as MulDiv gives.
int MulDivRound(int a, int b, int c);

// A length chosen at baseDpi (the design's 96 unless told), shown at dpi: value × dpi / baseDpi,
// halves away from zero as MulDivRound; the value itself when either density is unknown (0 or
// less); the nearest int when the result is beyond int.
int ScaleToDpi(int value, int dpi, int baseDpi = kDesignDpi);

// Design bounds at dpi. The edges are scaled, not the sizes, so controls that meet in the
// design still meet.
Bounds ScaleToDpi(Bounds design, int dpi);

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

// A window's outer size at dpi: its design outer size scaled, but never less than its design
// client area scaled plus the frame the system draws at that dpi, so the layout always has its
// room. designFrame is the frame at 96 (outer minus client), frameAtDpi the one at dpi.
Size OuterSizeAtDpi(Size designOuter, Size designFrame, Size frameAtDpi, int dpi);

// A small picture with one see-through colour (0x00RRGGBB), row by row from the top.
struct Glyph {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// The picture at another size, kept sharp: each doubling is made by rounding the corners of the
// picture's diagonal edges (as pixel art is enlarged), and the rest by averaging the area each
// new pixel covers. A new pixel is see-through where most of its area is; otherwise it takes
// only the visible colours, so no see-through colour bleeds into the edges. A picture at its
// own size comes back unchanged.
Glyph ScaleGlyph(const Glyph& source, int width, int height, std::uint32_t seeThrough);

}  // namespace ui
