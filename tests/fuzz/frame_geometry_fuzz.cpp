// Frames on any monitors: any rectangles (within the reach of the system's virtual screen, a
// monitor narrower than int) and densities, any text and picture sizes up to the limits of int,
// any alignment and cell. The frames go to monitors the system gave, every rectangle a frame
// covers lies within its monitor or is empty, a fitted picture fits, a frame at a random place
// lies wholly on its monitor in each direction it fits in, and nothing overflows.
#include "FuzzTarget.h"
#include "core/dialogs/OptionRules.h"
#include "core/engine/FrameGeometry.h"
#include "core/engine/PictureRules.h"
#include "core/engine/RandomPlace.h"

#include <algorithm>
#include <vector>

namespace {

using namespace engine;

bool Within(const Rect& r, const Rect& m) {
    return r.Empty() ? r == Rect{} : r.left >= m.left && r.top >= m.top && r.right <= m.right && r.bottom <= m.bottom;
}

}  // namespace

VISTREL_FUZZ_TARGET(frame_geometry_fuzz) {
    fuzz::Input in(data, size);
    const std::size_t count = in.Take<std::uint8_t>() % 5;
    std::vector<Monitor> all(count);
    for (Monitor& m : all) {
        // Corners anywhere within +-2^30: a monitor's width and height always fit in an int.
        auto coordinate = [&] { return in.Take<std::int32_t>() >> 1; };
        m.area = {coordinate(), coordinate(), coordinate(), coordinate()};
        m.dpi = in.Take<std::int16_t>();
        m.primary = in.TakeBool();
    }
    const bool every = in.TakeBool();
    const std::vector<Monitor> chosen = FrameMonitors(all, every);
    const bool anyShown = std::any_of(all.begin(), all.end(), [](const Monitor& m) { return !m.area.Empty(); });
    FUZZ_CHECK(chosen.empty() != anyShown);
    for (const Monitor& m : chosen) {
        FUZZ_CHECK(!m.area.Empty());
        FUZZ_CHECK(std::any_of(all.begin(), all.end(), [&](const Monitor& a) { return a.area == m.area; }));
    }

    const int baseDpi = in.Take<std::int16_t>();
    const int fontHeight = in.Take<std::int32_t>();
    const int textW = in.Take<std::int32_t>() & 0x7FFFFFFF, textH = in.Take<std::int32_t>() & 0x7FFFFFFF;
    const InkReach reach{in.Take<std::uint16_t>(), in.Take<std::uint16_t>(), in.Take<std::uint16_t>(),
                         in.Take<std::uint16_t>()};
    const auto g = static_cast<HorizontalPlace>(in.Take<std::int8_t>());
    const auto v = static_cast<VerticalPlace>(in.Take<std::int8_t>());
    const int pictureW = in.Take<std::int32_t>() & 0x7FFFFFFF, pictureH = in.Take<std::int32_t>() & 0x7FFFFFFF;
    const bool fit = in.TakeBool();
    dialogs::CellMarks marks{};
    const std::uint16_t cellBits = in.Take<std::uint16_t>();
    for (int i = 0; i < 9; ++i) marks[i] = cellBits >> i & 1;
    const PictureCell cells = dialogs::CellOfMarks(marks);

    for (const Monitor& m : chosen) {
        const int dpi = m.dpi ? m.dpi : baseDpi;
        (void)ScaleToDpi(fontHeight, dpi, baseDpi);
        const TextFramePlace text = PlaceTextFrame(g, v, {textW, textH}, reach, m.area);
        FUZZ_CHECK(Within(text.rect, m.area));
        FUZZ_CHECK(Within(Intersect(text.box, m.area), m.area));
        // A picture at its own size keeps its size in inches; a fitted one is drawn at its own.
        const int sw = fit ? pictureW : std::max(0, ScaleToDpi(pictureW, dpi, baseDpi));
        const int sh = fit ? pictureH : std::max(0, ScaleToDpi(pictureH, dpi, baseDpi));
        const PictureFramePlace picture = PlacePictureFrame(sw, sh, m.area, fit, cells);
        FUZZ_CHECK(Within(picture.rect, m.area));
        if (fit && picture.where.draw) {
            FUZZ_CHECK(picture.where.width <= m.area.Width() && picture.where.height <= m.area.Height());
            FUZZ_CHECK(picture.where.width >= 0 && picture.where.height >= 0);
        }
        if (!picture.where.draw) FUZZ_CHECK(picture.rect == Rect{});

        // At a random place: within the monitor in each direction the frame fits in, else where
        // the chosen place put it.
        RandomPlace random(in.Take<std::uint32_t>());
        auto placed = [&](Point p, int w, int h, Point fixed) {
            if (w <= m.area.Width()) FUZZ_CHECK(p.x >= m.area.left && std::int64_t{p.x} + w <= m.area.right);
            else FUZZ_CHECK(p.x == fixed.x);
            if (h <= m.area.Height()) FUZZ_CHECK(p.y >= m.area.top && std::int64_t{p.y} + h <= m.area.bottom);
            else FUZZ_CHECK(p.y == fixed.y);
        };
        for (int k = 0; k < 2; ++k) {
            const Point at = random.Next(0, m.area, textW, textH, {text.x, text.y});
            placed(at, textW, textH, {text.x, text.y});
            FUZZ_CHECK(Within(TextFrameAt(at.x, at.y, {textW, textH}, reach, m.area).rect, m.area));
        }
        if (picture.where.draw) {
            const Point fixed{picture.where.left, picture.where.top};
            const Point at = random.Next(1, m.area, picture.where.width, picture.where.height, fixed);
            placed(at, picture.where.width, picture.where.height, fixed);
            FUZZ_CHECK(Within(MovePictureFrame(picture, at.x, at.y, m.area).rect, m.area));
        }

        // The characters of the line that reach the frame, with partial extents that only grow.
        std::vector<int> ends(in.Take<std::uint8_t>() % 64);
        int end = 0;
        for (int& e : ends) {
            end = static_cast<int>(std::min<std::int64_t>(std::int64_t{end} + in.Take<std::uint32_t>() % 100000000, INT32_MAX));
            e = end;
        }
        const CharRange range = VisibleChars(text.x, ends, text.rect.left, text.rect.right, in.Take<std::uint16_t>());
        FUZZ_CHECK(range.first + range.count <= ends.size());
        FUZZ_CHECK(BandRows(m.area.Width(), m.area.Height(), 4, in.Take<std::int32_t>()) >= 1);
    }
    return 0;
}
