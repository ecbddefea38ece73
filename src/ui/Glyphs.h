// The pictures on buttons and in lists, at a window's pixels per inch.
#pragma once
#include "Handles.h"
#include "Win.h"

#include <optional>

namespace ui {

// A bitmap resource scaled from its 96-DPI design to dpi (see ScaleGlyph), as a 32-bit bitmap.
// Its see-through colour stays exactly that colour: the given one, or else the picture's
// bottom-left pixel. Throws when there is no such resource.
UniqueBitmap LoadGlyph(int resource, int dpi, std::optional<COLORREF> seeThrough = std::nullopt);

}  // namespace ui
