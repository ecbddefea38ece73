// Whether a frame is a flash that may harm a photosensitive viewer, and when such a flash may
// come. A frame going up and coming down is a pair of opposing changes: it is a flash where the
// pixels it changes that much cover more than a quarter of any 10-degree field of view, and no
// more than three such flashes may start in any one second. Portable: the caller samples the
// pixels and reads the clock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The relative luminance (0 to 1) of an sRGB colour, as the accessibility guidelines define it.
double RelativeLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Whether a change between the two colours and back is a general flash (the luminances differ
// by a tenth of the maximum or more and the darker one is below 0.80) or a red flash (either
// colour is a saturated red, R / (R + G + B) >= 0.8 on the linear values, and the two lie more
// than 0.2 apart in the CIE 1976 u'v' chromaticity diagram).
bool IsFlashingChange(std::uint8_t r1, std::uint8_t g1, std::uint8_t b1, std::uint8_t r2, std::uint8_t g2,
                      std::uint8_t b2);

// A 10-degree field of view on a monitor, in its pixels: the guidelines' 341 x 256 at
// 1024 x 768 on a 15-inch screen, that is 4 x 3 inches, scaled by the monitor's physical size
// when the system reports a plausible one (millimetres, 0 for unknown), else by its pixels per
// inch.
struct ViewField {
    int width = 0, height = 0;
    bool operator==(const ViewField&) const = default;
};
ViewField TenDegreeField(int widthPx, int heightPx, int widthMm, int heightMm, int dpi);

// The pixels sampled from a frame's rectangle of width x height: one sample every `step` pixels
// each way, at the middle of its cell of the grid; Columns() x Rows() of them.
struct FlashGrid {
    int width = 0, height = 0, step = 1;
    int Columns() const { return (width + step - 1) / step; }
    int Rows() const { return (height + step - 1) / step; }
    // The pixel of the rectangle sample (c, r) is taken at.
    int X(int c) const;
    int Y(int r) const;
};
// The grid a frame of width x height on a monitor with this field is sampled on: 8 samples down
// a field, each cell an eightieth of it or less. A frame of one colour is weighed exactly
// whatever the grid (each sample stands for its cell, cut at the frame's edge); on the screen
// itself every row costs a read.
FlashGrid GridFor(int width, int height, const ViewField& field);

// Whether a frame of width x height can cover a quarter of the field at all; one that cannot is
// never a flash and needs no sampling.
bool CanCoverQuarter(int width, int height, const ViewField& field);

// Whether the frame, sampled on `grid` as 4-byte B, G, R, x pixels (`before` what the screen
// shows without it, `after` with it, rows `stride` bytes apart, Columns() x Rows()), changes
// more than a quarter of any 10-degree field by a flashing change. Each sample stands for the
// pixels of its cell.
bool IsFlash(const FlashGrid& grid, const ViewField& field, const std::uint8_t* before, const std::uint8_t* after,
             std::ptrdiff_t stride);

// The rule of three: no more than three flashes start in any `window` of the clock (one second
// in its ticks, with whatever margin the caller adds). Frames that are no flash are not counted.
class FlashRhythm {
public:
    explicit FlashRhythm(std::int64_t window) : window_(window) {}
    // The earliest `count` flashes (1 to 3) may start, asked at `now` (now itself when they may
    // start at once). A frame with a mask can make two: all of a frame's are taken to start with it.
    std::int64_t AllowedAt(std::int64_t now, int count = 1) const;
    // `count` flashes started at `at`.
    void Flashed(std::int64_t at, int count = 1);
    // Flashing went off: the next flash counts from nothing.
    void Reset() { count_ = 0; }

private:
    std::int64_t window_;
    std::int64_t starts_[3] = {0, 0, 0};  // the last three, oldest first
    int count_ = 0;
};

}  // namespace engine
