// The last step of a reduced picture: the decoder's nearest scale down to the size it is drawn.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// A picture's rows in memory: `top` is the first (top) row, `stride` the bytes from one row to
// the next, bytesPerPixel 1 (grey levels, palette indices) or 3 (B, G, R).
struct PixelRows {
    std::uint8_t* top = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// Scales `from` to the size of `to`, both of bytesPerPixel. Each target pixel takes the source
// pixel under its centre, so palette indices stay valid.
void ResizePixels(const PixelRows& from, const PixelRows& to, int bytesPerPixel);

}  // namespace engine
