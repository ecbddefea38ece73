#include "Shape.h"

#include "Application.h"
#include "Error.h"

namespace ui {

LRESULT CALLBACK Shape::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<Shape*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (self) self->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void Shape::Create(Bounds bounds, Color brushColor) {
    HINSTANCE inst = Application::Instance().InstanceHandle();
    WNDCLASSEXW wc{};
    if (!GetClassInfoExW(inst, L"VistrelShape", &wc)) {
        wc.cbSize = sizeof(wc);
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = &Shape::Proc;
        wc.hInstance = inst;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"VistrelShape";
        if (!RegisterClassExW(&wc)) throw Error(L"Failed to register a window class");
    }
    brush_ = brushColor;
    CreateWindowFor(L"VistrelShape", L"", 0, 0, bounds, UiFont(11));
}

void Shape::SetBrushColor(Color color) {
    if (color == brush_) return;
    brush_ = color;
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void Shape::Paint(HDC dc) {
    RECT rc;
    GetClientRect(hwnd_, &rc);
    UniqueBrush fill(CreateSolidBrush(ColorToRGB(brush_)));
    if (!fill) return;
    FillRect(dc, &rc, fill.Get());
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace ui
