// Where the text frame goes on the screen, and the font height that stretches a text to the
// screen's width. Portable: the caller supplies the measuring.
#pragma once
#include "../ui/Rect.h"

#include <functional>

namespace engine {

// Where the text goes across the screen; at the screen's width it is stretched to fill it from
// the left edge.
enum class HorizontalPlace { Left = 0, Centre = 1, Right = 2, ScreenWidth = 3 };
// Where the text goes down the screen.
enum class VerticalPlace { Top = 0, Centre = 1, Bottom = 2 };

// The text's left edge and top edge on the screen (a value outside the enumerations counts as
// the left edge and the top).
int HorizontalX(HorizontalPlace place, int screenWidth, int textWidth);
int VerticalY(VerticalPlace place, int screenHeight, int textHeight);

struct TextSize {
    int width = 0;
    int height = 0;
};
// The size of the frame text in the frame font at a given cell height.
using MeasureAt = std::function<TextSize(int cellHeight)>;

// Limits of the fitting. Below 1 pixel there is no font; above kHighestFitHeight a glyph would
// take more memory to draw than the whole screen, and no text worth showing needs it.
constexpr int kLowestFitHeight = 1;
constexpr int kHighestFitHeight = 8192;

struct FitResult {
    int height = 0;     // the cell height the text is drawn at
    TextSize size;      // the text's size at that height
    int measurements = 0;
};

// The height the 1-pixel walk ends at: up while narrower than the screen, then down while wider,
// starting at `start` (clamped into the limits) and never leaving the limits. A text that stays
// narrower at the highest height keeps the highest; one that stays wider at 1 pixel keeps 1.
// Searches instead of walking, so the cost grows with the logarithm of the distance; falls back
// to the walk itself should the widths turn out not to grow with the height.
FitResult FitHeight(int start, int screenWidth, const MeasureAt& measure);

// The walk itself, one measurement per pixel (kept for checking the search).
FitResult WalkFitHeight(int start, int screenWidth, const MeasureAt& measure);

using ui::Rect;

}  // namespace engine
