#include "FlashLimit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// An 8-bit sRGB value made linear, as the guidelines' relative luminance takes it (the later
// 0.04045 knee; the older 0.03928 gives the same value for every 8-bit number).
const std::array<double, 256>& Linear() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[i] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

struct Chromaticity {
    double u, v;
};

// The CIE 1976 u'v' of a linear sRGB colour (D65); black has no colour of its own and is taken
// at the white point, where a grey lies.
Chromaticity UvOf(double r, double g, double b) {
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double d = x + 15 * y + 3 * z;
    if (d <= 0) return {0.1978, 0.4683};
    return {4 * x / d, 9 * y / d};
}

bool SaturatedRed(double r, double g, double b) {
    const double sum = r + g + b;
    return sum > 0 && r / sum >= 0.8;
}

constexpr double kLuminanceStep = 0.10;  // a tenth of the maximum
constexpr double kDarkerBelow = 0.80;
constexpr double kRedDistance = 0.2;

// The guidelines' field on the 15-inch 1024 x 768 screen they assume: 341 x 256 of its pixels,
// 4 x 3 inches.
constexpr double kFieldWidthInches = 4.0, kFieldHeightInches = 3.0;
constexpr double kMmPerInch = 25.4;

}  // namespace

double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const auto& lin = Linear();
    return 0.2126 * lin[r] + 0.7152 * lin[g] + 0.0722 * lin[b];
}

bool IsFlashingChange(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2, std::uint8_t g2,
                      std::uint8_t b2) {
    if (r1 == r2 && g1 == g2 && b1 == b2) return false;
    const double l1 = RelativeLuminance(r1, g1, b1), l2 = RelativeLuminance(r2, g2, b2);
    if (std::fabs(l1 - l2) >= kLuminanceStep && std::min(l1, l2) < kDarkerBelow) return true;
    const auto& lin = Linear();
    const double lr1 = lin[r1], lg1 = lin[g1], lb1 = lin[b1], lr2 = lin[r2], lg2 = lin[g2], lb2 = lin[b2];
    if (!SaturatedRed(lr1, lg1, lb1) && !SaturatedRed(lr2, lg2, lb2)) return false;
    const Chromaticity a = UvOf(lr1, lg1, lb1), c = UvOf(lr2, lg2, lb2);
    return std::hypot(a.u - c.u, a.v - c.v) > kRedDistance;
}

ViewField TenDegreeField(int widthPx, int heightPx, int widthMm, int heightMm, int dpi) {
    double perInchX = 0, perInchY = 0;
    if (widthMm > 0 && heightMm > 0 && widthPx > 0 && heightPx > 0) {
        perInchX = widthPx * kMmPerInch / widthMm;
        perInchY = heightPx * kMmPerInch / heightMm;
    }
    // A size that makes pixels implausibly large or small (a projector's, a default the driver
    // made up) tells nothing: the density stands in.
    auto plausible = [](double ppi) { return ppi >= 40 && ppi <= 700; };
    if (!plausible(perInchX) || !plausible(perInchY)) perInchX = perInchY = dpi > 0 ? dpi : 96;
    return {std::max(1, static_cast<int>(std::lround(kFieldWidthInches * perInchX))),
            std::max(1, static_cast<int>(std::lround(kFieldHeightInches * perInchY)))};
}

int FlashGrid::X(int c) const { return std::min(c * step + step / 2, width - 1); }
int FlashGrid::Y(int r) const { return std::min(r * step + step / 2, height - 1); }

FlashGrid GridFor(int width, int height, const ViewField& field) {
    return {std::max(width, 0), std::max(height, 0), std::max(1, std::min(field.width, field.height) / 8)};
}

bool CanCoverQuarter(int width, int height, const ViewField& field) {
    const long long w = std::min(width, field.width), h = std::min(height, field.height);
    return w > 0 && h > 0 && 4 * w * h > static_cast<long long>(field.width) * field.height;
}

bool IsFlash(const FlashGrid& grid, const ViewField& field, const std::uint8_t* before, const std::uint8_t* after,
             std::ptrdiff_t stride) {
    if (!CanCoverQuarter(grid.width, grid.height, field)) return false;
    const int cols = grid.Columns(), rows = grid.Rows();
    // The flashing pixels, summed over the cells from the top left: any field-sized block of
    // cells is then four look-ups.
    std::vector<long long> sum(static_cast<std::size_t>(cols + 1) * (rows + 1), 0);
    auto at = [&](int c, int r) -> long long& { return sum[static_cast<std::size_t>(r) * (cols + 1) + c]; };
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* b = before + r * stride;
        const std::uint8_t* a = after + r * stride;
        const long long cellH = std::min(grid.step, grid.height - r * grid.step);
        long long line = 0;
        for (int c = 0; c < cols; ++c, b += 4, a += 4) {
            if (IsFlashingChange(b[2], b[1], b[0], a[2], a[1], a[0]))
                line += cellH * std::min(grid.step, grid.width - c * grid.step);
            at(c + 1, r + 1) = at(c + 1, r) + line;
        }
    }
    // A block at least the field's size, so that a field anywhere lies within one: the count
    // errs towards a flash.
    const int bc = std::min(cols, (field.width + grid.step - 1) / grid.step);
    const int br = std::min(rows, (field.height + grid.step - 1) / grid.step);
    const long long quarter = static_cast<long long>(field.width) * field.height;  // x 4 below
    for (int r = 0; r + br <= rows; ++r)
        for (int c = 0; c + bc <= cols; ++c) {
            const long long n = at(c + bc, r + br) - at(c, r + br) - at(c + bc, r) + at(c, r);
            if (4 * n > quarter) return true;
        }
    return false;
}

std::int64_t FlashRhythm::AllowedAt(std::int64_t now, int count) const {
    count = std::clamp(count, 1, 3);
    // A clock that went back is another one: what came before it does not count.
    if (count_ == 0 || now < starts_[count_ - 1]) return now;
    // Room for `count` more: the one that many places from the newest must be a window old.
    const int oldest = count_ - (3 - count) - 1;
    if (oldest < 0) return now;
    return std::max(now, starts_[oldest] + window_);
}

void FlashRhythm::Flashed(std::int64_t at, int count) {
    for (int i = 0; i < count; ++i) {
        if (count_ > 0 && at < starts_[count_ - 1]) count_ = 0;
        if (count_ < 3) {
            starts_[count_++] = at;
            continue;
        }
        starts_[0] = starts_[1];
        starts_[1] = starts_[2];
        starts_[2] = at;
    }
}

}  // namespace engine
