// Where a frame goes when there are several monitors, how much of the screen it covers, and
// which of a long line's characters reach the screen. Portable: the caller measures.
#pragma once
#include "../ui/Scaling.h"
#include "PictureRules.h"
#include "TextPlacement.h"

#include <cstddef>
#include <vector>

namespace engine {

Rect Intersect(const Rect& a, const Rect& b);
Rect Offset(const Rect& r, int dx, int dy);

// One monitor as the system reports it, in screen coordinates.
struct Monitor {
    Rect area;
    int dpi = 96;
    bool primary = false;
    // Its physical size as the system reports it, in millimetres; 0 when it reports none.
    int widthMm = 0, heightMm = 0;
    bool operator==(const Monitor&) const = default;
};

// The monitors that get a frame: the primary one, or every one in the system's order. While
// the monitors are being changed the list may name no primary; the first one stands in.
std::vector<Monitor> FrameMonitors(const std::vector<Monitor>& all, bool everyMonitor);

// A length chosen at baseDpi, shown at dpi (Scaling.h).
using ui::ScaleToDpi;

// How far a font's glyphs may reach beyond the text's cell box, in pixels on each side.
struct InkReach {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The part of the monitor a text frame covers: the cell box at (x, y) grown by the ink's reach,
// within the monitor.
Rect TextFrameRect(int x, int y, TextSize box, InkReach reach, const Rect& monitor);

// A text frame on one monitor: the text of the given size at its place across and down, its
// cell box, and the part of the monitor it covers (the cell box grown by the ink's reach).
// Positions past the range of int are held at its ends.
struct TextFramePlace {
    int x = 0, y = 0;
    Rect box;
    Rect rect;
};
TextFramePlace PlaceTextFrame(HorizontalPlace horizontal, VerticalPlace vertical, TextSize size, InkReach reach,
                              const Rect& monitor);
// The same text frame with its text at (x, y).
TextFramePlace TextFrameAt(int x, int y, TextSize size, InkReach reach, const Rect& monitor);

// A picture frame on one monitor: a sw x sh picture (at the monitor's density) placed by
// PlacePicture in screen coordinates, and the part of the monitor it covers (empty when nothing
// is drawn). Positions past the range of int are held at its ends; the covered part is exact.
struct PictureFramePlace {
    PictureRect where;
    Rect rect;
};
PictureFramePlace PlacePictureFrame(int sw, int sh, const Rect& monitor, bool fitToScreen, PictureCell cell);
// The same picture frame with its top left at (left, top).
PictureFramePlace MovePictureFrame(const PictureFramePlace& place, int left, int top, const Rect& monitor);

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};
// A width x height picture as PlacePictureFrame takes it on a monitor: at its own size it keeps
// its size in inches on a monitor of another density; fitted, the fitting decides.
PixelSize PictureAtDensity(int width, int height, const Monitor& monitor, bool fitToScreen, int baseDpi);

// How the picture frames will be drawn: on these monitors, fitted or at the picture's own size.
struct PictureDrawing {
    std::vector<Monitor> monitors;
    bool fitToScreen = false;
    int baseDpi = 96;
    bool smooth = true;  // scaled smoothly, else by the nearest pixel
    bool operator==(const PictureDrawing&) const = default;
    // The largest width and height at which a width x height picture is drawn on the monitors,
    // each at least 1; its own size when it is drawn nowhere.
    PixelSize SizeFor(int width, int height) const;
};

// The characters of a line drawn at x whose cells come within `margin` of the span from
// clipLeft to clipRight; ends[i] is the advance from x to the end of character i (as the
// system's partial extents give it): first..first+count.
struct CharRange {
    std::size_t first = 0;
    std::size_t count = 0;
};
CharRange VisibleChars(int x, const std::vector<int>& ends, int clipLeft, int clipRight, int margin);
// Where character i of a line drawn at x starts, within the int range.
int CharStart(int x, const std::vector<int>& ends, std::size_t i);

// The rows of one band of a copy of `width` pixels at `bytesPerPixel` that stays within
// `maxBytes` (at least one row; the whole height when maxBytes is 0).
int BandRows(int width, int height, int bytesPerPixel, int maxBytes);

}  // namespace engine
