/*
 * Paints a swatch from brush_; a changed colour is stored first and then applied, which
 * invalidates the window.
 */
#include "Shape.h"

namespace ui {

void Shape::Create(Bounds bounds, Color brushColor) {
    brush_ = brushColor;
    CreatePainted(L"VistrelShape", L"", bounds, UiFont(11));
}

void Shape::SetBrushColor(Color color) {
    if (color == brush_) return;
    brush_ = color;
    Apply();
}

// No background erase is needed, since Paint fills the whole rectangle.
void Shape::PushState() { InvalidateRect(hwnd_, nullptr, FALSE); }

void Shape::Paint(HDC dc, const RECT& rc) {
    UniqueBrush fill(CreateSolidBrush(ColorToRGB(brush_)));
    if (!fill) return;
    FillRect(dc, &rc, fill.Get());
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace ui
