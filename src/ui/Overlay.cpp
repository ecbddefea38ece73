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

OverlayWindow::OverlayWindow() {
    if (!dc_) throw Error(L"Out of system resources");
    Application::Instance().RegisterWindowClass(kClassName, &OverlayProc, nullptr);
    // Layered and transparent: the system lets input through; tool window and no-activate keep
    // it out of the taskbar, Alt+Tab and the focus.
    hwnd_ = CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW |
                                WS_EX_NOACTIVATE,
                            kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            Application::Instance().InstanceHandle(), nullptr);
    if (!hwnd_) throw Error(L"Out of system resources");
    ++LiveHandles(HandleKind::User);
}

OverlayWindow::~OverlayWindow() {
    if (original_) SelectObject(dc_.Get(), original_);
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
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) throw Error(L"Out of system resources");
    HGDIOBJ previous = SelectObject(dc_.Get(), bitmap.Get());
    if (!original_) original_ = previous;
    bitmap_ = std::move(bitmap);
    bits_ = static_cast<std::uint32_t*>(bits);
    capacityWidth_ = w;
    capacityHeight_ = h;
    return dc_.Get();
}

void OverlayWindow::Show(int x, int y, int width, int height, bool alpha) {
    if (width <= 0 || height <= 0 || !bits_) return;
    GdiFlush();  // the picture's pixels are all written before the system reads them
    POINT at{x, y}, from{0, 0};
    SIZE size{width, height};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, static_cast<BYTE>(alpha ? AC_SRC_ALPHA : 0)};
    UpdateLayeredWindow(hwnd_, nullptr, &at, &size, dc_.Get(), &from, 0, &blend,
                        alpha ? ULW_ALPHA : ULW_OPAQUE);
    SetWindowPos(hwnd_, HWND_TOPMOST, x, y, width, height,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
    showing_ = true;
}

void OverlayWindow::Hide() {
    if (!showing_) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                     SWP_NOOWNERZORDER);
    showing_ = false;
}

}  // namespace ui
