/*
 * Loads a bitmap resource, scales it from its design size to a given DPI and returns it as a new
 * 32-bit DIB section owned by the caller. In between, the pixels sit in a plain top-down array of
 * 0x00RRGGBB values, which is what ScaleGlyph works on.
 */
#include "Glyphs.h"

#include "Application.h"
#include "Error.h"
#include "../core/ui/Scaling.h"

#include <cstdint>
#include <cstring>

namespace ui {

namespace {
BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory. With a positive one the rows would run
    // bottom-up, and the bottom-left lookup in LoadGlyph would hit the top-left pixel.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// 0x00RRGGBB, as a 32-bit DIB holds a pixel.
std::uint32_t PixelOf(COLORREF c) { return GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); }
}  // namespace

UniqueBitmap LoadGlyph(int resource, int dpi, std::optional<COLORREF> seeThrough) {
    UniqueBitmap source(static_cast<HBITMAP>(LoadImageW(Application::Instance().InstanceHandle(),
                                                        MAKEINTRESOURCEW(resource), IMAGE_BITMAP, 0, 0,
                                                        LR_CREATEDIBSECTION)));
    if (!source) throw Error(resources::MessageId::ResourceNotFound);
    BITMAP bm{};
    if (!GetObjectW(source.Get(), sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        throw Error(resources::MessageId::ResourceNotFound);
    Glyph design{bm.bmWidth, bm.bmHeight,
                 std::vector<std::uint32_t>(static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(bm.bmHeight))};
    WindowDC screen(nullptr);
    BITMAPINFO bi = TopDown32(design.width, design.height);
    if (!screen || GetDIBits(screen.Get(), source.Get(), 0, static_cast<UINT>(design.height), design.pixels.data(), &bi,
                             DIB_RGB_COLORS) != design.height)
        throw Error(resources::MessageId::OutOfSystemResources);
    // The high byte holds no colour in a BI_RGB pixel; masking it off lets pixels match a value
    // from PixelOf.
    for (std::uint32_t& p : design.pixels) p &= 0x00FFFFFFu;
    // With no colour given, the bottom-left pixel supplies it: in a 16 by 15 glyph, index 14 * 16
    // = 224.
    const std::uint32_t clear =
        seeThrough ? PixelOf(*seeThrough)
                   : design.pixels[static_cast<size_t>(design.height - 1) * static_cast<size_t>(design.width)];
    const Glyph scaled = ScaleGlyph(design, ScaleToDpi(design.width, dpi), ScaleToDpi(design.height, dpi), clear);

    bi = TopDown32(scaled.width, scaled.height);
    void* bits = nullptr;
    UniqueBitmap out(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!out || !bits) throw Error(resources::MessageId::OutOfSystemResources);
    // Rows of 32-bit pixels need no padding, so one copy fills the whole section.
    std::memcpy(bits, scaled.pixels.data(), scaled.pixels.size() * sizeof(std::uint32_t));
    GdiFlush();
    return out;
}

}  // namespace ui
