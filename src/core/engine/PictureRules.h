// Where and how large a picture lands on the screen.
#pragma once

namespace engine {

// The cell of the three-by-three grid of the screen a picture goes to.
enum class CellColumn { Left, Centre, Right };
enum class CellRow { Top, Centre, Bottom };
struct PictureCell {
    CellColumn column = CellColumn::Left;
    CellRow row = CellRow::Top;
    bool operator==(const PictureCell&) const = default;
};

struct PictureRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool draw = true;  // false: nothing is drawn (fit to screen of an empty picture)
    bool operator==(const PictureRect&) const = default;
};

// Size and place of a sw x sh picture on a W x H screen: own size or fitted (the larger of the
// two ratios, in 64-bit floating point, rounded half to even), then placed in its cell.
PictureRect PlacePicture(int sw, int sh, int screenW, int screenH, bool fitToScreen, PictureCell cell);

}  // namespace engine
