/*
 * Computes a picture's padded size and tests it against the memory left.
 */
#include "PictureMemory.h"

namespace engine {

std::uint64_t PictureBytes(std::uint64_t width, std::uint64_t height, unsigned bits) {
    if (width > (1ull << 32) || height > (1ull << 32)) return UINT64_MAX;
    // Five pixels at 24 bits are 120 bits, padded to 4 words or 16 bytes.
    const std::uint64_t row = (width * bits + 31) / 32 * 4;
    if (height && row > UINT64_MAX / height) return UINT64_MAX;
    return row * height;
}

bool PictureFits(std::uint64_t bytes, MemoryRoom room) {
    constexpr std::uint64_t kLargest = 0x7FFFFFFF;
    constexpr std::uint64_t kReserve = 64ull << 20;
    // Also rejects the UINT64_MAX overflow result before the reserve is added, which would wrap.
    if (bytes > kLargest) return false;
    return bytes + kReserve <= room.commit && bytes + kReserve <= room.address;
}

}  // namespace engine
