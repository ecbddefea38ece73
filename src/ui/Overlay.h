// A window that shows a picture over everything else without taking anything from the user:
// top-most, never activated, not in the taskbar or Alt+Tab, never taken for a full-screen
// program, and every click goes through it to what lies beneath. It owns the picture it shows, in the screen's own pixel format, so what is
// drawn into it looks exactly as it would drawn on the screen.
#pragma once
#include "Handles.h"
#include "Win.h"
#include "../core/ui/SystemCalls.h"

#include <cstdint>

namespace ui {

// The system call that keeps a window out of screen captures (see SystemCalls.h); tests see what
// was asked. SetWindowDisplayAffinity is looked up at run time; without it, or on a system that
// knows no WDA_EXCLUDEFROMCAPTURE (before Windows 10 2004), the answer is FALSE and nothing changes.
class OverlayCalls {
public:
    virtual ~OverlayCalls() = default;
    virtual BOOL SetDisplayAffinity(HWND window, DWORD affinity) = 0;
    static OverlayCalls& System();
};
class SystemOverlayCalls : public OverlayCalls {
public:
    BOOL SetDisplayAffinity(HWND window, DWORD affinity) override;
};
class OverlayWindow {
public:
    explicit OverlayWindow(SystemCalls<OverlayCalls> calls = {});
    OverlayWindow(const OverlayWindow&) = delete;
    OverlayWindow& operator=(const OverlayWindow&) = delete;
    ~OverlayWindow();

    HWND Handle() const { return hwnd_; }

    // A picture of at least width x height to draw into; grown when too small, otherwise kept,
    // so a tick allocates nothing.
    HDC Canvas(int width, int height);

    // Shows the top-left width x height of the picture, opaque, at (x, y) of the screen.
    void Show(int x, int y, int width, int height) {
        Prepare(x, y, width, height);
        Show();
    }
    // The same in two steps: Prepare hands the picture to the system with the window still
    // hidden, so that Show has only to show it (and the screen changes as Show returns, without
    // the picture's upload before it). The window keeps the picture when hidden: Show shows it
    // again until the next Prepare.
    void Prepare(int x, int y, int width, int height);
    void Show();
    // Hands the shown picture to the system again: a display that draws a newly shown window
    // only once its exposure is handled puts it on the screen as this returns.
    void Repaint() { ShowPictureOf(*this); }
    // Shows in this window, shown already, the picture another window of the same place has been
    // handed, in one change of the screen: the one picture replaces the other, nothing between.
    void ShowPictureOf(const OverlayWindow& other);
    void Hide();
    // Left out of screen captures and shares, or not; asked of the system only on a change.
    // False when the system could not do it.
    bool KeepOutOfCapture(bool keepOut);

private:
    // Hands rows fromRow.. of the picture to `window`, width x height at (x, y).
    void Present(HWND window, int x, int y, int width, int height, int fromRow);
    SystemCalls<OverlayCalls> calls_;
    bool keptOut_ = false;
    HWND hwnd_ = nullptr;
    // The picture's lower half, when the whole would cover the monitor's work area.
    HWND lower_ = nullptr;
    bool lowerShowing_ = false;
    bool prepared_ = false;  // holds a picture to show; split_: in the two windows
    bool split_ = false;
    int upperRows_ = 0;  // the rows of the picture the upper window shows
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
