// Reading the real screen back, painting a known pattern on it, and finding what changed.
#pragma once
#include "core/engine/TextPlacement.h"
#include "ui/Handles.h"
#include "ui/Win.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace testing_support {

struct ScreenShot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool operator==(const ScreenShot&) const = default;
};

inline ScreenShot CaptureScreen() {
    ScreenShot shot;
    shot.width = GetSystemMetrics(SM_CXSCREEN);
    shot.height = GetSystemMetrics(SM_CYSCREEN);
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    ui::MemoryDC mem(screen.Get());
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    ui::UniqueBitmap dib(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        ui::SelectObjectScope sel(mem.Get(), dib.Get());
        BitBlt(mem.Get(), 0, 0, shot.width, shot.height, screen.Get(), 0, 0, SRCCOPY);
        GdiFlush();
        shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
        std::memcpy(shot.pixels.data(), bits, shot.pixels.size() * 4);
    }
    for (auto& p : shot.pixels) p &= 0x00FFFFFFu;
    return shot;
}

// Paints a fine pattern over the whole screen, so that a restore that is off by a pixel shows.
// Its colours never are pure red (green is at least 0x40).
inline void PaintPattern() {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    ui::MemoryDC mem(screen.Get());
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    ui::UniqueBitmap dib(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* p = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y) * w + x] = (((x * 7) ^ (y * 13)) & 0xFF) << 16 |
                                                (0x40 + ((x + y) & 0x3F)) << 8 | ((x * y) & 0xFF);
    ui::SelectObjectScope sel(mem.Get(), dib.Get());
    BitBlt(screen.Get(), 0, 0, w, h, mem.Get(), 0, 0, SRCCOPY);
    GdiFlush();
}

// The smallest rectangle holding every pixel that differs; empty when none does.
inline engine::Rect ChangedArea(const ScreenShot& before, const ScreenShot& after) {
    engine::Rect r{after.width, after.height, 0, 0};
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (before.At(x, y) != after.At(x, y)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.Empty() ? engine::Rect{} : r;
}

inline int CountPixels(const ScreenShot& shot, std::uint32_t rgb) {
    int n = 0;
    for (auto p : shot.pixels) n += p == rgb;
    return n;
}

// 0x00BBGGRR as the screen shot holds it.
inline std::uint32_t AsShot(COLORREF c) {
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace testing_support
