// Reading the real screen back, painting a known pattern on it, and finding what changed.
#pragma once
#include "core/engine/TextPlacement.h"
#include "ui/Handles.h"
#include "ui/Win.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// The fine pattern a test paints over the whole screen, so that a restore that is off by a pixel
// shows. Its colours never are pure red (green is at least 0x40).
inline std::uint32_t PatternPixel(int x, int y) {
    return static_cast<std::uint32_t>((((x * 7) ^ (y * 13)) & 0xFF) << 16 | (0x40 + ((x + y) & 0x3F)) << 8 |
                                      ((x * y) & 0xFF));
}

// Draws the pattern's part at (left, top) of a w × h area into the device context.
inline void DrawPattern(HDC dc, int left, int top, int w, int h) {
    ui::MemoryDC mem(dc);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    ui::UniqueBitmap dib(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* p = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = PatternPixel(left + x, top + y);
    ui::SelectObjectScope sel(mem.Get(), dib.Get());
    BitBlt(dc, left, top, w, h, mem.Get(), 0, 0, SRCCOPY);
    GdiFlush();
}

// Paints the pattern straight onto the screen. Nothing repaints it where a window goes away.
inline void PaintPattern() {
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    DrawPattern(screen.Get(), 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// A full-screen window of the test's showing the pattern, which repaints it wherever a frame
// window or a hidden window of ours uncovers it, as the user's own program beneath would.
class PatternBeneath {
public:
    PatternBeneath() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PatternBeneath";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"pattern", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                wc.hInstance, nullptr);
        SetForegroundWindow(hwnd_);
        UpdateWindow(hwnd_);
        // Wine hands a window's drawing to the display when the thread looks at its queue.
        for (int i = 0; i < 3; ++i) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
            Sleep(50);
        }
    }
    ~PatternBeneath() { DestroyWindow(hwnd_); }
    PatternBeneath(const PatternBeneath&) = delete;
    PatternBeneath& operator=(const PatternBeneath&) = delete;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            const RECT& r = ps.rcPaint;
            if (r.right > r.left && r.bottom > r.top) DrawPattern(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
    }
    HWND hwnd_ = nullptr;
};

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

// Part of a screen shot, into <name>.bmp in the folder VISTREL_SCREENS names (the test command
// makes PNGs of them); nothing when the run names no folder.
inline void SaveShotPart(const ScreenShot& shot, engine::Rect part, const std::string& name) {
    const char* folder = std::getenv("VISTREL_SCREENS");
    if (!folder || !*folder) return;
    part = {std::max(part.left, 0), std::max(part.top, 0), std::min(part.right, shot.width),
            std::min(part.bottom, shot.height)};
    if (part.Empty()) return;
    const int width = part.Width(), height = part.Height();
    const int stride = (width * 3 + 3) & ~3;
    std::string bmp(54 + static_cast<size_t>(stride) * height, '\0');
    auto put = [&bmp](size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<char>(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, static_cast<std::uint32_t>(bmp.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            put(54 + static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3,
                shot.At(part.left + x, part.top + y), 3);
    std::string path = std::string(folder) + "/" + name + ".bmp";
    if (path[0] == '/') path = "Z:" + path;  // the build folder as Wine sees it
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bmp.data(), 1, bmp.size(), f);
        std::fclose(f);
    }
}

}  // namespace testing_support
