#include "Pixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

PixelSize OrientedSize(int width, int height, int orientation) {
    if (orientation >= 5 && orientation <= 8) return {height, width};
    return {width, height};
}

namespace {

// Where the pixel shown at (x, y) of the turned picture is stored, for a stored picture of
// w x h: each orientation as a step from a start, one along x and one along y of the turned
// picture, in pixels of the stored one.
struct Walk {
    std::ptrdiff_t start, stepX, stepY;
};

Walk WalkFor(int orientation, int w, int h, std::ptrdiff_t stride, int bytes) {
    const std::ptrdiff_t right = bytes, down = stride;
    const std::ptrdiff_t lastX = static_cast<std::ptrdiff_t>(w - 1) * right;
    const std::ptrdiff_t lastY = static_cast<std::ptrdiff_t>(h - 1) * down;
    switch (orientation) {
    case 2: return {lastX, -right, down};            // mirrored left to right
    case 3: return {lastX + lastY, -right, -down};   // turned half round
    case 4: return {lastY, right, -down};            // mirrored top to bottom
    case 5: return {0, down, right};                 // mirrored across the main diagonal
    case 6: return {lastY, -down, right};            // to be turned clockwise
    case 7: return {lastX + lastY, -down, -right};   // mirrored across the other diagonal
    case 8: return {lastX, down, -right};            // to be turned anticlockwise
    default: return {0, right, down};
    }
}

template <int Bytes>
void Orient(const std::uint8_t* src, const Walk& walk, int ow, int oh, std::uint8_t* dst,
            std::ptrdiff_t dstStride) {
    for (int y = 0; y < oh; ++y) {
        const std::uint8_t* s = src + walk.start + walk.stepY * y;
        std::uint8_t* d = dst + dstStride * y;
        for (int x = 0; x < ow; ++x, s += walk.stepX, d += Bytes) std::memcpy(d, s, Bytes);
    }
}

// The old pixels each new pixel along one direction is made of, and their weights (summing to 1).
struct Taps {
    std::vector<int> first;     // per new pixel: its first old pixel
    std::vector<int> count;     // and how many
    std::vector<float> weight;  // per new pixel, `span` entries from its first
    int span = 1;
};

float CatmullRom(float t) {
    t = std::fabs(t);
    if (t < 1) return (1.5f * t - 2.5f) * t * t + 1;
    if (t < 2) return ((-0.5f * t + 2.5f) * t - 4) * t + 2;
    return 0;
}

Taps MakeTaps(int in, int out) {
    Taps taps;
    taps.first.resize(out);
    taps.count.resize(out);
    const double scale = static_cast<double>(in) / out;
    if (in == out) {
        taps.weight.assign(out, 1.0f);
        for (int i = 0; i < out; ++i) taps.first[i] = i, taps.count[i] = 1;
        return taps;
    }
    if (in > out) {
        // Reduced: each new pixel is the mean of the old area it covers, part pixels in part.
        taps.span = static_cast<int>(std::ceil(scale)) + 1;
        taps.weight.assign(static_cast<std::size_t>(out) * taps.span, 0.0f);
        for (int i = 0; i < out; ++i) {
            const double a = i * scale, b = std::min<double>((i + 1) * scale, in);
            const int j0 = static_cast<int>(std::floor(a));
            const int j1 = std::min(in, static_cast<int>(std::ceil(b)));
            taps.first[i] = j0;
            taps.count[i] = std::min(j1 - j0, taps.span);
            for (int k = 0; k < taps.count[i]; ++k) {
                const int j = j0 + k;
                const double cover = std::min<double>(b, j + 1) - std::max<double>(a, j);
                taps.weight[static_cast<std::size_t>(i) * taps.span + k] = static_cast<float>(cover / scale);
            }
        }
        return taps;
    }
    // Enlarged: the cubic through the four old pixels nearest to the new pixel's centre; past
    // the edges the edge pixel goes on.
    taps.span = 4;
    taps.weight.assign(static_cast<std::size_t>(out) * 4, 0.0f);
    for (int i = 0; i < out; ++i) {
        const double x = (i + 0.5) * scale - 0.5;
        const int j = static_cast<int>(std::floor(x));
        const float t = static_cast<float>(x - j);
        const int lo = std::max(0, j - 1), hi = std::min(in - 1, j + 2);
        taps.first[i] = lo;
        taps.count[i] = hi - lo + 1;
        for (int k = -1; k <= 2; ++k) {
            const int at = std::clamp(j + k, lo, hi);
            taps.weight[static_cast<std::size_t>(i) * 4 + (at - lo)] += CatmullRom(t - k);
        }
    }
    return taps;
}

std::uint8_t ToByte(float v, float most) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, most))); }

}  // namespace

void OrientPixels(const std::uint8_t* src, int width, int height, std::ptrdiff_t srcStride,
                  int pixelBytes, int orientation, std::uint8_t* dst, std::ptrdiff_t dstStride) {
    if (width <= 0 || height <= 0) return;
    const PixelSize o = OrientedSize(width, height, orientation);
    const Walk walk = WalkFor(orientation, width, height, srcStride, pixelBytes);
    switch (pixelBytes) {
    case 1: Orient<1>(src, walk, o.width, o.height, dst, dstStride); break;
    case 2: Orient<2>(src, walk, o.width, o.height, dst, dstStride); break;
    case 3: Orient<3>(src, walk, o.width, o.height, dst, dstStride); break;
    default: Orient<4>(src, walk, o.width, o.height, dst, dstStride); break;
    }
}

void ScaleSmooth(const std::uint8_t* src, int sw, int sh, std::ptrdiff_t srcStride,
                 std::uint8_t* dst, int dw, int dh, std::ptrdiff_t dstStride) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    const Taps across = MakeTaps(sw, dw), down = MakeTaps(sh, dh);
    // Old rows scaled across, kept while new rows still need them: new rows take their old rows
    // in order, so a ring of `down.span` rows holds every row one new row needs.
    const int ring = down.span;
    const std::size_t rowFloats = static_cast<std::size_t>(dw) * 4;
    std::vector<float> rows(rowFloats * ring);
    std::vector<int> held(ring, -1);
    std::vector<float> sum(rowFloats);
    auto across_row = [&](int y) -> const float* {
        float* out = rows.data() + rowFloats * (y % ring);
        if (held[y % ring] == y) return out;
        held[y % ring] = y;
        const std::uint8_t* in = src + srcStride * y;
        for (int x = 0; x < dw; ++x) {
            float b = 0, g = 0, r = 0, a = 0;
            const float* w = across.weight.data() + static_cast<std::size_t>(x) * across.span;
            const std::uint8_t* p = in + 4 * static_cast<std::ptrdiff_t>(across.first[x]);
            for (int k = 0; k < across.count[x]; ++k, p += 4) {
                b += w[k] * p[0], g += w[k] * p[1], r += w[k] * p[2], a += w[k] * p[3];
            }
            float* o = out + 4 * x;
            o[0] = b, o[1] = g, o[2] = r, o[3] = a;
        }
        return out;
    };
    for (int y = 0; y < dh; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* w = down.weight.data() + static_cast<std::size_t>(y) * down.span;
        for (int k = 0; k < down.count[y]; ++k) {
            const float* row = across_row(down.first[y] + k);
            for (std::size_t i = 0; i < rowFloats; ++i) sum[i] += w[k] * row[i];
        }
        std::uint8_t* out = dst + dstStride * y;
        for (int x = 0; x < dw; ++x) {
            const float* s = sum.data() + 4 * x;
            // Premultiplied: no colour may pass its alpha (a cubic's overshoot would).
            const std::uint8_t a = ToByte(s[3], 255.0f);
            out[4 * x + 0] = ToByte(s[0], a);
            out[4 * x + 1] = ToByte(s[1], a);
            out[4 * x + 2] = ToByte(s[2], a);
            out[4 * x + 3] = a;
        }
    }
}

void ScaleNearest(const std::uint8_t* src, int sw, int sh, std::ptrdiff_t srcStride,
                  std::uint8_t* dst, int dw, int dh, std::ptrdiff_t dstStride) {
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    std::vector<int> column(dw);
    for (int x = 0; x < dw; ++x) column[x] = static_cast<int>((2LL * x + 1) * sw / (2LL * dw));
    for (int y = 0; y < dh; ++y) {
        const std::uint8_t* in = src + srcStride * static_cast<int>((2LL * y + 1) * sh / (2LL * dh));
        std::uint8_t* out = dst + dstStride * y;
        for (int x = 0; x < dw; ++x) std::memcpy(out + 4 * x, in + 4 * column[x], 4);
    }
}

void BlendOver(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
               std::ptrdiff_t dstStride, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src + srcStride * y;
        std::uint8_t* d = dst + dstStride * y;
        for (int x = 0; x < w; ++x, s += 4, d += 4) {
            const unsigned keep = 255u - s[3];
            if (keep == 0) {
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
                continue;
            }
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<std::uint8_t>(s[c] + (d[c] * keep + 127) / 255);
        }
    }
}

void FadeOver(const std::uint8_t* beneath, std::ptrdiff_t beneathStride, std::uint8_t* frame,
              std::ptrdiff_t frameStride, int w, int h, int opacity) {
    const int keep = 100 - opacity;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* b = beneath + beneathStride * y;
        std::uint8_t* f = frame + frameStride * y;
        for (int x = 0; x < w; ++x, b += 4, f += 4)
            for (int c = 0; c < 3; ++c) f[c] = static_cast<std::uint8_t>((f[c] * opacity + b[c] * keep + 50) / 100);
    }
}

bool HasTransparency(const std::uint8_t* src, std::ptrdiff_t stride, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* s = src + stride * y + 3;
        for (int x = 0; x < w; ++x, s += 4)
            if (*s != 255) return true;
    }
    return false;
}

}  // namespace engine
