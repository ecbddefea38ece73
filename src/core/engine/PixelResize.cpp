/*
 * Resizes by copying whole source pixels, never blending them. Column offsets are worked out once
 * and reused for every row, while the source row is chosen per target row. An empty source or
 * target leaves the memory untouched.
 */
#include "PixelResize.h"

#include <cstring>
#include <vector>

namespace engine {

namespace {
// The source index under the centre of target index i of n, for a source of m.
int Under(int i, int n, int m) {
    // This is (i + 0.5) * m / n in whole numbers, rounded down: from 5 to 2 pixels it picks 1 and
    // 3. For i below n the result stays below m.
    return static_cast<int>((static_cast<long long>(2 * i + 1) * m) / (2LL * n));
}
}  // namespace

void ResizePixels(const PixelRows& from, const PixelRows& to, int bytesPerPixel) {
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) return;
    std::vector<int> columns(static_cast<std::size_t>(to.width));
    // Stored as byte offsets, ready to add to a row pointer.
    for (int x = 0; x < to.width; ++x) columns[static_cast<std::size_t>(x)] = Under(x, to.width, from.width) * bytesPerPixel;
    for (int y = 0; y < to.height; ++y) {
        const std::uint8_t* source = from.top + from.stride * Under(y, to.height, from.height);
        std::uint8_t* target = to.top + to.stride * y;
        if (bytesPerPixel == 3) {
            for (int x = 0; x < to.width; ++x, target += 3) {
                const std::uint8_t* p = source + columns[static_cast<std::size_t>(x)];
                target[0] = p[0];
                target[1] = p[1];
                target[2] = p[2];
            }
        } else {
            for (int x = 0; x < to.width; ++x, target += bytesPerPixel)
                std::memcpy(target, source + columns[static_cast<std::size_t>(x)], static_cast<std::size_t>(bytesPerPixel));
        }
    }
}

}  // namespace engine
