// The Exif orientation of a photo: how the camera held it, so that it can be shown upright.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// 1 (as stored) to 8, as the Exif tag 0x0112 names them: 2 mirrored, 3 turned half round,
// 4 upside down mirrored, 5 to 8 the sides swapped (6: to be turned clockwise, 8: anticlockwise).
constexpr int kOrientationAsStored = 1;

// The orientation in an APP1 segment's data (after its length bytes): "Exif\0\0", a TIFF header
// in either byte order, then the first directory. Only that directory is read, every offset
// checked against the length; a missing, damaged or out-of-range tag gives "as stored".
int ExifOrientation(const std::uint8_t* app1, std::size_t size);

// Whether an orientation swaps width and height.
constexpr bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

}  // namespace engine
