// libFuzzer target: the BMP header checks on arbitrary bytes. Whatever they accept must describe
// bytes that lie within the file, since the loader hands exactly those to the system.
#include "FuzzTarget.h"
#include "core/engine/BmpHeader.h"

VISTREL_FUZZ_TARGET(bmp_header_fuzz) {
    engine::BmpCheck r = engine::CheckBmp(data, size);
    if (r.verdict != engine::BmpVerdict::Picture) return 0;
    const engine::BmpLayout& l = r.layout;
    FUZZ_CHECK(l.bitsOffset <= size && l.palette.size() <= 256 && l.width > 0 && l.height != 0);
    if (l.bitsComplete) {
        FUZZ_CHECK(l.bitsSize <= size - l.bitsOffset);
        unsigned sum = 0;  // every byte the loader would pass on is readable
        for (std::size_t i = 0; i < l.bitsSize; ++i) sum += data[l.bitsOffset + i];
        FUZZ_CHECK(l.coding == engine::kBmpRle8 || l.coding == engine::kBmpRle4 || l.bitsSize == l.imageBytes);
        return static_cast<int>(sum & 0);
    }
    return 0;
}
