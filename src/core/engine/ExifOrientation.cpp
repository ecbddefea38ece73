/*
 * Finds one number in a photo's Exif block and falls back to kOrientationAsStored for whatever
 * does not fit. ExifOrientation takes the byte order from the first two bytes of the TIFF header,
 * reads through a Tiff that refuses to pass the end of the data, and walks the first directory
 * until the orientation tag turns up.
 */
#include "ExifOrientation.h"

#include <cstring>

namespace engine {

namespace {

class Tiff {
public:
    Tiff(const std::uint8_t* data, std::size_t size, bool big) : data_(data), size_(size), big_(big) {}
    // False when the bytes asked for are not all within the data.
    bool U16(std::size_t at, std::uint16_t& v) const {
        // Comparing by subtraction avoids at + 2, which could wrap for a huge offset; the first
        // test keeps size_ - at from wrapping in turn.
        if (at > size_ || size_ - at < 2) return false;
        const std::uint8_t* p = data_ + at;
        v = big_ ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t& v) const {
        std::uint16_t a = 0, b = 0;
        // The second half is read only after the first succeeded, so at + 2 is at most size_.
        if (!U16(at, a) || !U16(at + 2, b)) return false;
        v = big_ ? (std::uint32_t{a} << 16 | b) : (std::uint32_t{b} << 16 | a);
        return true;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    bool big_;
};

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShort = 3;

}  // namespace

int ExifOrientation(const std::uint8_t* app1, std::size_t size) {
    constexpr char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    // The extra 8 bytes are the TIFF header: byte order, the number 42 and the directory's offset.
    if (!app1 || size < sizeof(kExif) + 8 || std::memcmp(app1, kExif, sizeof(kExif)) != 0)
        return kOrientationAsStored;
    // Offsets count from the TIFF header.
    const std::uint8_t* tiff = app1 + sizeof(kExif);
    const std::size_t length = size - sizeof(kExif);
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I') big = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M') big = true;
    else return kOrientationAsStored;
    const Tiff t(tiff, length, big);
    std::uint16_t magic = 0, count = 0;
    std::uint32_t first = 0;
    if (!t.U16(2, magic) || magic != 42 || !t.U32(4, first) || !t.U16(first, count))
        return kOrientationAsStored;
    if (first > length) return kOrientationAsStored;  // keeps the sums below from wrapping
    for (std::uint32_t i = 0; i < count; ++i) {
        // The directory starts with a 2-byte count, then 12 bytes per entry: with first = 8 the
        // entries begin at 10, 22, 34.
        const std::size_t entry = std::size_t{first} + 2 + 12 * std::size_t{i};
        std::uint16_t tag = 0, type = 0, value = 0;
        std::uint32_t n = 0;
        if (!t.U16(entry, tag) || !t.U16(entry + 2, type) || !t.U32(entry + 4, n) || !t.U16(entry + 8, value))
            return kOrientationAsStored;
        if (tag != kOrientationTag) continue;
        // One SHORT, held in the entry itself.
        if (type != kShort || n != 1 || value < 1 || value > 8) return kOrientationAsStored;
        return value;
    }
    return kOrientationAsStored;
}

}  // namespace engine
