/*
 * Works out in pixels where text and picture frames land on each monitor, and which characters or
 * rows of them need drawing. FrameMonitors picks the monitors; a placing function then turns a
 * place or a point into a position and the rectangle covered there, cut to that monitor. Sums of
 * coordinates are made in 64 bits and then clamped to int or cut to the monitor, so far-off
 * positions do not wrap around. The functions keep no state, so they can be called in any order.
 */
#include "FrameGeometry.h"

#include <algorithm>
#include <cstdint>

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would come out with crossed edges; every such result becomes the
    // same default Rect.
    return r.Empty() ? Rect{} : r;
}

Rect Offset(const Rect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

std::vector<Monitor> FrameMonitors(const std::vector<Monitor>& all, bool everyMonitor) {
    std::vector<Monitor> chosen;
    for (const Monitor& m : all) {
        if (m.area.Empty()) continue;
        if (everyMonitor || m.primary) chosen.push_back(m);
    }
    // Reached when no monitor is primary, and also when the primary one has an empty area. If
    // every area is empty the result stays empty, so callers must cope with no monitors.
    if (chosen.empty()) {
        for (const Monitor& m : all) {
            if (!m.area.Empty()) {
                chosen.push_back(m);
                break;
            }
        }
    }
    return chosen;
}

Rect TextFrameRect(int x, int y, TextSize box, InkReach reach, const Rect& monitor) {
    // The sum is held at the ends of int. The right and bottom edges pass through it twice, so the
    // box's edge is clamped before the reach is added.
    auto add = [](int a, int b) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
    };
    Rect r{add(x, -reach.left), add(y, -reach.top), add(add(x, box.width), reach.right),
           add(add(y, box.height), reach.bottom)};
    return Intersect(r, monitor);
}

namespace {
int Saturate(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The part of the monitor covered from (left, top), width x height, worked out in 64 bits.
Rect Covered(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height, const Rect& monitor) {
    // The edges are cut to the monitor before the casts to int, so the casts lose nothing. With
    // left -50, width 200 and a monitor from 0 to 1920, the part covered runs from 0 to 150.
    const std::int64_t l = std::max<std::int64_t>(left, monitor.left), t = std::max<std::int64_t>(top, monitor.top);
    const std::int64_t r = std::min<std::int64_t>(left + width, monitor.right);
    const std::int64_t b = std::min<std::int64_t>(top + height, monitor.bottom);
    if (r <= l || b <= t) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
}
}  // namespace

TextFramePlace PlaceTextFrame(HorizontalPlace horizontal, VerticalPlace vertical, TextSize size, InkReach reach,
                              const Rect& monitor) {
    return TextFrameAt(Saturate(std::int64_t{monitor.left} + HorizontalX(horizontal, monitor.Width(), size.width)),
                       Saturate(std::int64_t{monitor.top} + VerticalY(vertical, monitor.Height(), size.height)), size,
                       reach, monitor);
}

TextFramePlace TextFrameAt(int x, int y, TextSize size, InkReach reach, const Rect& monitor) {
    TextFramePlace p;
    p.x = x;
    p.y = y;
    p.box = {p.x, p.y, Saturate(std::int64_t{p.x} + size.width), Saturate(std::int64_t{p.y} + size.height)};
    p.rect = TextFrameRect(p.x, p.y, size, reach, monitor);
    return p;
}

PictureFramePlace PlacePictureFrame(int sw, int sh, const Rect& monitor, bool fitToScreen, PictureCell cell) {
    PictureFramePlace p;
    p.where = PlacePicture(sw, sh, monitor.Width(), monitor.Height(), fitToScreen, cell);
    // The unclamped left and top are kept for Covered: measured from a clamped left, the right
    // edge would move and the covered part would be wrong.
    const std::int64_t left = std::int64_t{p.where.left} + monitor.left;
    const std::int64_t top = std::int64_t{p.where.top} + monitor.top;
    p.where.left = Saturate(left);
    p.where.top = Saturate(top);
    if (p.where.draw) p.rect = Covered(left, top, p.where.width, p.where.height, monitor);
    return p;
}

PictureFramePlace MovePictureFrame(const PictureFramePlace& place, int left, int top, const Rect& monitor) {
    PictureFramePlace p = place;
    p.where.left = left;
    p.where.top = top;
    // The size and the draw flag carry over from the old place; only the covered part is worked
    // out again, and it is empty for a picture that is not drawn.
    p.rect = p.where.draw ? Covered(left, top, p.where.width, p.where.height, monitor) : Rect{};
    return p;
}

PixelSize PictureAtDensity(int width, int height, const Monitor& monitor, bool fitToScreen, int baseDpi) {
    if (fitToScreen) return {width, height};
    // A monitor that gives 0 for its density is taken to be at baseDpi.
    const int dpi = monitor.dpi ? monitor.dpi : baseDpi;
    return {ScaleToDpi(width, dpi, baseDpi), ScaleToDpi(height, dpi, baseDpi)};
}

PixelSize PictureDrawing::SizeFor(int width, int height) const {
    PixelSize largest;
    for (const Monitor& m : monitors) {
        const PixelSize s = PictureAtDensity(width, height, m, fitToScreen, baseDpi);
        const PictureRect r = PlacePicture(s.width, s.height, m.area.Width(), m.area.Height(), fitToScreen, PictureCell{});
        if (!r.draw) continue;
        // Width and height are maximised separately, so the result may pair one monitor's width
        // with another's height.
        largest.width = std::max(largest.width, r.width);
        largest.height = std::max(largest.height, r.height);
    }
    if (largest.width == 0 && largest.height == 0) return {width, height};
    return {std::max(largest.width, 1), std::max(largest.height, 1)};
}

// Two binary searches over the cell edges, so `ends` must never decrease. With x 10, ends {5, 12,
// 20}, clip 16 to 25 and margin 0, the cells end at 15, 22 and 30 and start at 10, 15 and 22:
// first is 1 and count is 2.
CharRange VisibleChars(int x, const std::vector<int>& ends, int clipLeft, int clipRight, int margin) {
    const std::int64_t lo = std::int64_t{clipLeft} - margin, hi = std::int64_t{clipRight} + margin;
    const std::size_t n = ends.size();
    // The first character whose cell ends past lo; the cells are in order, so a search will do.
    auto endAt = [&](std::size_t i) { return std::int64_t{x} + ends[i]; };
    std::size_t first = 0, end = n;
    {
        std::size_t a = 0, b = n;
        while (a < b) {
            std::size_t m = a + (b - a) / 2;
            if (endAt(m) > lo) b = m;
            else a = m + 1;
        }
        first = a;
    }
    {
        // One past the last character whose cell starts before hi.
        std::size_t a = first, b = n;
        while (a < b) {
            std::size_t m = a + (b - a) / 2;
            // `ends` holds no start for character 0, which begins at x itself; every other cell
            // starts where the one before it ends.
            const std::int64_t start = m == 0 ? x : endAt(m - 1);
            if (start < hi) a = m + 1;
            else b = m;
        }
        end = a;
    }
    return CharRange{first, end > first ? end - first : 0};
}

// An i equal to ends.size() is allowed too and gives the end of the line.
int CharStart(int x, const std::vector<int>& ends, std::size_t i) {
    if (i == 0) return x;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{x} + ends[i - 1], INT32_MIN, INT32_MAX));
}

int BandRows(int width, int height, int bytesPerPixel, int maxBytes) {
    if (height <= 0) return 0;
    if (maxBytes <= 0 || width <= 0) return height;
    const std::int64_t row = std::int64_t{width} * bytesPerPixel;
    // At 1920 pixels of 4 bytes a row takes 7680 bytes, so a limit of 1000000 gives 130 rows. A
    // row larger than the limit divides to 0 and is raised to 1, so that a copy always moves on;
    // that band then exceeds maxBytes.
    return static_cast<int>(std::clamp<std::int64_t>(maxBytes / row, 1, height));
}

}  // namespace engine
