// A window that shows a picture over everything else without taking anything from the user:
// top-most, never activated, not in the taskbar or Alt+Tab, and every click goes through it to
// what lies beneath. It owns the 32-bit picture it shows.
#pragma once
#include "Handles.h"
#include "Win.h"

#include <cstdint>

namespace ui {

class OverlayWindow {
public:
    OverlayWindow();
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;
    ~OverlayWindow();

    HWND Handle() const { return hwnd_; }

    // A picture of at least width x height to draw into, top-down, 32 bits a pixel (blue,
    // green, red, alpha); grown when too small, otherwise kept, so a tick allocates nothing.
    HDC Canvas(int width, int height);
    std::uint32_t* Pixels() const { return bits_; }
    int Stride() const { return capacityWidth_; }  // pixels a row

    // Shows the top-left width x height of the picture at (x, y) of the screen. With alpha, each
    // pixel is premultiplied by its own alpha and blends with what lies beneath; without, the
    // picture is opaque.
    void Show(int x, int y, int width, int height, bool alpha);
    void Hide();
    bool Showing() const { return showing_; }

private:
    HWND hwnd_ = nullptr;
    MemoryDC dc_{nullptr};
    UniqueBitmap bitmap_;
    HGDIOBJ original_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int capacityWidth_ = 0, capacityHeight_ = 0;
    bool showing_ = false;
};

}  // namespace ui
