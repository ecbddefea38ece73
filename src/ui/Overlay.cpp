#include "Overlay.h"

#include "Application.h"
#include "Error.h"

#include <algorithm>

namespace ui {

namespace {
constexpr wchar_t kClassName[] = L"VistrelFrame";

LRESULT CALLBACK OverlayProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATEANDEAT;
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // clicks belong to the window beneath
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

// Tells the shell that the window is no full-screen program, whatever its size: the taskbar
// stays where it is and notifications are not held back while a frame is up.
constexpr wchar_t kNonRude[] = L"NonRudeHWND";

HWND MakeFrameWindow() {
    // Layered and transparent: the system lets input through; tool window and no-activate keep
    // it out of the taskbar, Alt+Tab and the focus.
    HWND hwnd = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                    WS_EX_NOACTIVATE,
                                kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                Application::Instance().InstanceHandle(), nullptr);
    if (!hwnd) throw Error(resources::MessageId::OutOfSystemResources);
    SetPropW(hwnd, kNonRude, reinterpret_cast<HANDLE>(TRUE));
    CountHandle(HandleKind::User, +1);
    return hwnd;
}

void DestroyFrameWindow(HWND hwnd) {
    if (!hwnd) return;
    RemovePropW(hwnd, kNonRude);
    DestroyWindow(hwnd);
    CountHandle(HandleKind::User, -1);
}

// Whether a window at this rectangle covers the whole work area of its monitor. Such a popup
// is what the shell takes for a full-screen program, and what Wine's X11 driver hands to the
// window manager: with none running, each hide then waits two seconds for it.
bool CoversWorkArea(int x, int y, int width, int height) {
    const RECT r{x, y, x + width, y + height};
    MONITORINFO info{sizeof(info)};
    if (!GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &info)) return false;
    return r.left <= info.rcWork.left && r.right >= info.rcWork.right && r.top <= info.rcWork.top &&
           r.bottom >= info.rcWork.bottom;
}
}  // namespace

BOOL SystemOverlayCalls::SetDisplayAffinity(HWND window, DWORD affinity) {
    // Windows 7 on; user32 is linked, so loaded already.
    using AffinityFn = BOOL(WINAPI*)(HWND, DWORD);
    static const AffinityFn call = [] {
        HMODULE user = GetModuleHandleW(L"user32.dll");
        return user ? reinterpret_cast<AffinityFn>(
                          reinterpret_cast<void*>(GetProcAddress(user, "SetWindowDisplayAffinity")))
                    : nullptr;
    }();
    return call ? call(window, affinity) : FALSE;
}

OverlayCalls& OverlayCalls::System() {
    static SystemOverlayCalls calls;
    return calls;
}

OverlayWindow::OverlayWindow(SystemCalls<OverlayCalls> calls) : calls_(calls) {
    if (!dc_ || !shownDc_) throw Error(resources::MessageId::OutOfSystemResources);
    Application::Instance().RegisterWindowClass(kClassName, &OverlayProc, nullptr);
    hwnd_ = MakeFrameWindow();
    try {
        lower_ = MakeFrameWindow();
    } catch (...) {
        DestroyFrameWindow(hwnd_);
        throw;
    }
}

OverlayWindow::~OverlayWindow() {
    if (original_) SelectObject(dc_.Get(), original_);
    if (shownOriginal_) SelectObject(shownDc_.Get(), shownOriginal_);
    DestroyFrameWindow(lower_);
    DestroyFrameWindow(hwnd_);
}

HDC OverlayWindow::Canvas(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width <= capacityWidth_ && height <= capacityHeight_) return dc_.Get();
    // Neither side shrinks: with a capacity of 100 x 50, asking for 80 x 60 gives 100 x 60. The
    // old drawing is not carried over to the new bitmap.
    const int w = std::max(width, capacityWidth_), h = std::max(height, capacityHeight_);
    WindowDC screen(nullptr);
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), w, h));
    if (!bitmap) throw Error(resources::MessageId::OutOfSystemResources);
    BITMAPINFO bi{};
    // The negative height stores the top row first, which the row arithmetic in Show relies on.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap shown(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!shown) throw Error(resources::MessageId::OutOfSystemResources);
    // Selecting the new bitmap frees the old one from the DC, so the move below can delete it.
    // Only the first bitmap replaced is the DC's original, hence the test.
    HGDIOBJ previous = SelectObject(dc_.Get(), bitmap.Get());
    if (!original_) original_ = previous;
    bitmap_ = std::move(bitmap);
    previous = SelectObject(shownDc_.Get(), shown.Get());
    if (!shownOriginal_) shownOriginal_ = previous;
    shown_ = std::move(shown);
    bits_ = static_cast<std::uint32_t*>(bits);
    capacityWidth_ = w;
    capacityHeight_ = h;
    return dc_.Get();
}

void OverlayWindow::Prepare(int x, int y, int width, int height) {
    prepared_ = false;
    if (width <= 0 || height <= 0 || !bitmap_) return;
    // Opaque through every pixel's own alpha: the way of showing a layered window's picture
    // that every system draws, Wine's included.
    BitBlt(shownDc_.Get(), 0, 0, width, height, dc_.Get(), 0, 0, SRCCOPY);
    GdiFlush();
    for (int row = 0; row < height; ++row) {
        std::uint32_t* line = bits_ + static_cast<std::size_t>(row) * capacityWidth_;
        for (int col = 0; col < width; ++col) line[col] |= 0xFF000000u;
    }
    // A frame over the whole work area goes up as its two halves, neither of which covers it.
    split_ = height >= 2 && CoversWorkArea(x, y, width, height);
    const int top = split_ ? height / 2 : height;
    upperRows_ = top;
    Present(hwnd_, x, y, width, top, 0);
    if (split_) Present(lower_, x, y + top, width, height - top, top);
    prepared_ = true;
}

void OverlayWindow::Show() {
    if (!prepared_) return;
    constexpr UINT kShow = SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER;
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, kShow);
    if (split_) SetWindowPos(lower_, HWND_TOPMOST, 0, 0, 0, 0, kShow);
    lowerShowing_ = split_;
    showing_ = true;
}

void OverlayWindow::ShowPictureOf(const OverlayWindow& other) {
    if (!showing_ || !other.prepared_) return;
    // Neither moved nor sized: only the picture changes.
    POINT from{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(hwnd_, nullptr, nullptr, nullptr, other.shownDc_.Get(), &from, 0, &blend, ULW_ALPHA);
    if (!lowerShowing_) return;
    from.y = upperRows_;
    UpdateLayeredWindow(lower_, nullptr, nullptr, nullptr, other.shownDc_.Get(), &from, 0, &blend, ULW_ALPHA);
}

void OverlayWindow::Present(HWND window, int x, int y, int width, int height, int fromRow) {
    POINT at{x, y}, from{0, fromRow};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Placed and sized by the picture itself; a window still hidden stays so.
    UpdateLayeredWindow(window, nullptr, &at, &size, shownDc_.Get(), &from, 0, &blend, ULW_ALPHA);
}

bool OverlayWindow::KeepOutOfCapture(bool keepOut) {
    if (keepOut == keptOut_) return true;
    // A system without the exclusion refuses it: the window stays as it was, and the next frame
    // asks again only after the choice changes.
    // Both windows: a frame over the whole work area shows in the two.
    const DWORD affinity = keepOut ? WDA_EXCLUDEFROMCAPTURE : WDA_NONE;
    const bool upper = calls_->SetDisplayAffinity(hwnd_, affinity) != FALSE;
    const bool done = calls_->SetDisplayAffinity(lower_, affinity) != FALSE && upper;
    keptOut_ = keepOut;
    return done;
}

void OverlayWindow::Hide() {
    if (!showing_) return;
    constexpr UINT kHide =
        SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER;
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, kHide);
    if (lowerShowing_) SetWindowPos(lower_, nullptr, 0, 0, 0, 0, kHide);
    lowerShowing_ = false;
    showing_ = false;
}

}  // namespace ui
