// libFuzzer target: the Exif orientation reader. Any bytes, in a buffer of exactly their length
// (a read past them shows as an overflow), give an orientation of 1 to 8; and the same bytes with
// a valid orientation entry written into the first directory that they name always give that tag.
#include "FuzzTarget.h"
#include "core/engine/ExifOrientation.h"

#include <cstring>
#include <vector>

VISTREL_FUZZ_TARGET(exif_orientation_fuzz) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const int any = engine::ExifOrientation(bytes.data(), bytes.size());
    FUZZ_CHECK(any >= 1 && any <= 8);

    // A valid segment built around the bytes: the header, byte order and tag from the first two
    // bytes, then the directory's entries before the orientation taken from the rest.
    fuzz::Input in(data, size);
    const std::uint8_t shape = in.Take<std::uint8_t>();
    const bool big = shape & 1;
    const int tag = 1 + (shape >> 1) % 8;
    const int before = in.Take<std::uint8_t>() % 16;
    const std::uint8_t order = big ? 'M' : 'I';
    std::vector<std::uint8_t> seg = {'E', 'x', 'i', 'f', 0, 0, order, order};
    auto u16 = [&](unsigned v) {
        seg.push_back(static_cast<std::uint8_t>(big ? v >> 8 : v));
        seg.push_back(static_cast<std::uint8_t>(big ? v : v >> 8));
    };
    u16(42);
    u16(0), u16(8);
    if (!big) std::swap(seg[seg.size() - 4], seg[seg.size() - 2]), std::swap(seg[seg.size() - 3], seg[seg.size() - 1]);
    u16(static_cast<unsigned>(before + 1));
    for (int i = 0; i < before; ++i) {
        std::uint8_t entry[12];
        for (std::uint8_t& b : entry) b = in.Take<std::uint8_t>();
        // Any entry but another orientation.
        if ((big ? (entry[0] << 8 | entry[1]) : (entry[1] << 8 | entry[0])) == 0x0112) entry[0] ^= 0x40;
        seg.insert(seg.end(), entry, entry + 12);
    }
    u16(0x0112), u16(3), u16(big ? 0 : 1), u16(big ? 1 : 0), u16(static_cast<unsigned>(tag)), u16(0);
    const std::uint8_t* rest = nullptr;
    const std::size_t n = in.TakeBytes(in.Left(), rest);
    seg.insert(seg.end(), rest, rest + n);
    FUZZ_CHECK(engine::ExifOrientation(seg.data(), seg.size()) == tag);
    return 0;
}
