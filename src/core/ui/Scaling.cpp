#include "Scaling.h"

#include <algorithm>
#include <cstdint>

namespace ui {

namespace {
// num / den to the nearest whole number, halves away from zero; den is not 0. No int product
// overflows 64 bits.
std::int64_t RoundedQuotient(std::int64_t num, std::int64_t den) {
    if (den < 0) num = -num, den = -den;
    return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}
}  // namespace

int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t q = RoundedQuotient(std::int64_t{a} * b, c);
    return q < INT32_MIN || q > INT32_MAX ? -1 : static_cast<int>(q);
}

int ScaleToDpi(int value, int dpi, int baseDpi) {
    if (dpi <= 0 || baseDpi <= 0 || dpi == baseDpi) return value;
    return static_cast<int>(std::clamp<std::int64_t>(RoundedQuotient(std::int64_t{value} * dpi, baseDpi),
                                                     INT32_MIN, INT32_MAX));
}

Bounds ScaleToDpi(Bounds design, int dpi) {
    const int left = ScaleToDpi(design.left, dpi), top = ScaleToDpi(design.top, dpi);
    // The width is the distance between two rounded edges, so it can differ from the width scaled
    // alone: at 120 dpi, left 10 and width 10 give edges 13 and 25, a width of 12, not 13.
    return {left, top, ScaleToDpi(design.left + design.width, dpi) - left,
            ScaleToDpi(design.top + design.height, dpi) - top};
}

Size OuterSizeAtDpi(Size designOuter, Size designFrame, Size frameAtDpi, int dpi) {
    auto one = [dpi](int outer, int frame, int frameAt) {
        // For example, an outer 416 with a frame of 16 at 144 dpi scales to 624, but a frame of 30
        // there needs 600 + 30, so 630 wins.
        return std::max(ScaleToDpi(outer, dpi), ScaleToDpi(outer - frame, dpi) + frameAt);
    };
    return {one(designOuter.width, designFrame.width, frameAtDpi.width),
            one(designOuter.height, designFrame.height, frameAtDpi.height)};
}

namespace {

// One doubling that rounds the corners of diagonal edges instead of making steps of them.
Glyph Doubled(const Glyph& g) {
    Glyph out{g.width * 2, g.height * 2, {}};
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    auto at = [&g](int x, int y, std::uint32_t outside) {
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) return outside;
        return g.pixels[static_cast<size_t>(y) * static_cast<size_t>(g.width) + static_cast<size_t>(x)];
    };
    auto put = [&out](int x, int y, std::uint32_t c) {
        out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] = c;
    };
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const std::uint32_t e = at(x, y, 0);
            // Beyond the picture's border a neighbour counts as the pixel itself.
            const std::uint32_t b = at(x, y - 1, e), d = at(x - 1, y, e), f = at(x + 1, y, e), h = at(x, y + 1, e);
            // Each quarter takes the colour of the two neighbours touching its corner when they
            // agree and each differs from the neighbour opposite the other; otherwise it keeps the
            // pixel's own.
            put(2 * x, 2 * y, (d == b && b != f && d != h) ? d : e);
            put(2 * x + 1, 2 * y, (b == f && b != d && f != h) ? f : e);
            put(2 * x, 2 * y + 1, (d == h && d != b && h != f) ? d : e);
            put(2 * x + 1, 2 * y + 1, (h == f && d != h && b != f) ? f : e);
        }
    }
    return out;
}

// Each new pixel from the area of the old ones it covers.
Glyph AreaAveraged(const Glyph& g, int width, int height, std::uint32_t seeThrough) {
    Glyph out{width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height))};
    const double sx = static_cast<double>(g.width) / width, sy = static_cast<double>(g.height) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double clear = 0, seen = 0, r = 0, gr = 0, b = 0;
            for (int v = static_cast<int>(y0); v < g.height && v < y1; ++v) {
                const double wy = std::min<double>(v + 1, y1) - std::max<double>(v, y0);
                for (int u = static_cast<int>(x0); u < g.width && u < x1; ++u) {
                    // The weight is the overlap in old pixels: going from 4 wide to 3, the first
                    // new pixel takes all of old column 0 and a third of column 1.
                    const double w = wy * (std::min<double>(u + 1, x1) - std::max<double>(u, x0));
                    if (w <= 0) continue;
                    const std::uint32_t c =
                        g.pixels[static_cast<size_t>(v) * static_cast<size_t>(g.width) + static_cast<size_t>(u)];
                    if (c == seeThrough) {
                        clear += w;
                        continue;
                    }
                    seen += w;
                    r += w * ((c >> 16) & 0xFF);
                    gr += w * ((c >> 8) & 0xFF);
                    b += w * (c & 0xFF);
                }
            }
            std::uint32_t c = seeThrough;
            // An even split counts as visible; seen > 0 also keeps the division below from
            // dividing by zero.
            if (seen > 0 && seen >= clear) {
                auto channel = [seen](double sum) { return static_cast<std::uint32_t>(std::min(255.0, sum / seen + 0.5)); };
                c = channel(r) << 16 | channel(gr) << 8 | channel(b);
                // A visible blend that happens to be the see-through colour stays visible.
                if (c == seeThrough) c ^= 1;
            }
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = c;
        }
    }
    return out;
}

}  // namespace

Glyph ScaleGlyph(const Glyph& source, int width, int height, std::uint32_t seeThrough) {
    // Negative sizes become 0 before the casts to size_t, which would turn them into huge counts.
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A source without pixels stays empty however often it is doubled, so the loop below would not
    // end.
    if (width == 0 || height == 0 || source.width <= 0 || source.height <= 0)
        return {width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), seeThrough)};
    if (width == source.width && height == source.height) return source;
    // Both sides double together: 16 by 16 asked for as 40 by 16 grows to 64 by 64 before
    // averaging.
    Glyph g = source;
    while (g.width < width || g.height < height) g = Doubled(g);
    if (g.width == width && g.height == height) return g;
    return AreaAveraged(g, width, height, seeThrough);
}

}  // namespace ui
