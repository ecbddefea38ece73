// A colour swatch: a filled rectangle with a one-pixel black outline.
#pragma once
#include "Controls.h"

namespace ui {

class Shape : public PaintedControl {
public:
    using PaintedControl::PaintedControl;
    void Create(Bounds bounds, Color brushColor);
    Color BrushColor() const { return brush_; }
    // Held as given, system colour identifiers included; drawn as the colour they stand for.
    void SetBrushColor(Color color);

protected:
    void Paint(HDC dc, const RECT& client) override;
    void PushState() override;

private:
    Color brush_ = 0x00FFFFFFu;
};

}  // namespace ui
