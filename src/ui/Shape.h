// A colour swatch: a filled rectangle with a one-pixel black outline.
#pragma once
#include "Controls.h"

namespace ui {

class Shape : public Control {
public:
    using Control::Control;
    void Create(Bounds bounds, Color brushColor);
    Color BrushColor() const { return brush_; }
    // Held as given, system colour identifiers included; drawn as the colour they stand for.
    void SetBrushColor(Color color);
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);

private:
    void Paint(HDC dc);
    Color brush_ = 0x00FFFFFFu;
};

}  // namespace ui
