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
    // Layered and transparent: the system lets input through; tool window and no-activate keep
    // it out of the taskbar, Alt+Tab and the focus.
    hwnd_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                WS_EX_NOACTIVATE,
                            kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            Application::Instance().InstanceHandle(), nullptr);
    if (!hwnd_) throw Error(resources::MessageId::OutOfSystemResources);
    ++LiveHandles(HandleKind::User);
}

OverlayWindow::~OverlayWindow() {
    if (original_) SelectObject(dc_.Get(), original_);
    if (shownOriginal_) SelectObject(shownDc_.Get(), shownOriginal_);
    if (hwnd_) {
        DestroyWindow(hwnd_);
        --LiveHandles(HandleKind::User);
    }
}

HDC OverlayWindow::Canvas(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width <= capacityWidth_ && height <= capacityHeight_) return dc_.Get();
    const int w = std::max(width, capacityWidth_), h = std::max(height, capacityHeight_);
    WindowDC screen(nullptr);
    UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), w, h));
    if (!bitmap) throw Error(resources::MessageId::OutOfSystemResources);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap shown(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!shown) throw Error(resources::MessageId::OutOfSystemResources);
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

void OverlayWindow::Show(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0 || !bitmap_) return;
    // Opaque through every pixel's own alpha: the way of showing a layered window's picture
    // that every system draws, Wine's included.
    BitBlt(shownDc_.Get(), 0, 0, width, height, dc_.Get(), 0, 0, SRCCOPY);
    GdiFlush();
    for (int row = 0; row < height; ++row) {
        std::uint32_t* line = bits_ + static_cast<std::size_t>(row) * capacityWidth_;
        for (int col = 0; col < width; ++col) line[col] |= 0xFF000000u;
    }
    POINT at{x, y}, from{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(hwnd_, nullptr, &at, &size, shownDc_.Get(), &from, 0, &blend, ULW_ALPHA);
    SetWindowPos(hwnd_, HWND_TOPMOST, x, y, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    showing_ = true;
}

bool OverlayWindow::KeepOutOfCapture(bool keepOut) {
    if (keepOut == keptOut_) return true;
    // A system without the exclusion refuses it: the window stays as it was, and the next frame
    // asks again only after the choice changes.
    const bool done = calls_->SetDisplayAffinity(hwnd_, keepOut ? WDA_EXCLUDEFROMCAPTURE : WDA_NONE) != FALSE;
    keptOut_ = keepOut;
    return done;
}

void OverlayWindow::Hide() {
    if (!showing_) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                     SWP_NOOWNERZORDER);
    showing_ = false;
}

}  // namespace ui
