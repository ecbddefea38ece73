#include "PictureRules.h"

#include "Rounding.h"

namespace engine {

PictureRect PlacePicture(int sw, int sh, int screenW, int screenH, bool fitToScreen, PictureCell cell) {
    PictureRect r;
    r.width = sw;
    r.height = sh;
    if (fitToScreen) {
        double rw = static_cast<double>(sw) / screenW;
        double rh = static_cast<double>(sh) / screenH;
        double k = rw >= rh ? rw : rh;
        // An empty picture has no size to fit: both ratios are 0.
        if (!(k > 0)) return PictureRect{0, 0, 0, 0, false};
        r.width = RoundHalfEven(sw / k);
        r.height = RoundHalfEven(sh / k);
    }
    // 64-bit differences: a picture far wider than the screen must not overflow.
    auto half = [](long long span) { return static_cast<int>(span / 2); };
    switch (cell.column) {
    case CellColumn::Left: r.left = 0; break;
    case CellColumn::Centre: r.left = half(static_cast<long long>(screenW) - r.width); break;
    case CellColumn::Right: r.left = static_cast<int>(static_cast<long long>(screenW) - r.width); break;
    }
    switch (cell.row) {
    case CellRow::Top: r.top = 0; break;
    case CellRow::Centre: r.top = half(static_cast<long long>(screenH) - r.height); break;
    case CellRow::Bottom: r.top = static_cast<int>(static_cast<long long>(screenH) - r.height); break;
    }
    return r;
}

}  // namespace engine
