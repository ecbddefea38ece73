// A window that shows a picture over everything else without taking anything from the user:
// top-most, never activated, not in the taskbar or Alt+Tab, never taken for a full-screen
// program, and every click goes through it to what lies beneath. It owns the picture it shows, in the screen's own pixel format, so what is
// drawn into it looks exactly as it would drawn on the screen.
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

    // A picture of at least width x height to draw into; grown when too small, otherwise kept,
    // so a tick allocates nothing.
    HDC Canvas(int width, int height);

    // Shows the top-left width x height of the picture, opaque, at (x, y) of the screen.
    void Show(int x, int y, int width, int height);
    void Hide();

private:
    // Shows rows fromRow.. of the picture in `window`, width x height at (x, y).
    void Present(HWND window, int x, int y, int width, int height, int fromRow);
    HWND hwnd_ = nullptr;
    // The picture's lower half, when the whole would cover the monitor's work area.
    HWND lower_ = nullptr;
    bool lowerShowing_ = false;
    // Drawn into in the screen's format; handed to the system as 32-bit pixels with their alpha.
    MemoryDC dc_{nullptr};
    UniqueBitmap bitmap_;
    HGDIOBJ original_ = nullptr;
    MemoryDC shownDc_{nullptr};
    UniqueBitmap shown_;
    HGDIOBJ shownOriginal_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int capacityWidth_ = 0, capacityHeight_ = 0;
    bool showing_ = false;
};

}  // namespace ui
