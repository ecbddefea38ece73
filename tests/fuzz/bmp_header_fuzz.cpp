// libFuzzer target: the BMP header checks on arbitrary bytes. Whatever they accept must describe
// bytes that lie within the file, since the loader hands exactly those to the system.
#include "engine/BmpHeader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::BmpCheck r = engine::CheckBmp(data, size);
    if (r.verdict != engine::BmpVerdict::Picture) return 0;
    const engine::BmpLayout& l = r.layout;
    if (l.bitsOffset > size || l.palette.size() > 256 || l.width <= 0 || l.height == 0) std::abort();
    if (l.bitsComplete) {
        if (l.bitsSize > size - l.bitsOffset) std::abort();
        unsigned sum = 0;  // every byte the loader would pass on is readable
        for (std::size_t i = 0; i < l.bitsSize; ++i) sum += data[l.bitsOffset + i];
        if (l.coding != engine::kBmpRle8 && l.coding != engine::kBmpRle4 && l.bitsSize != l.imageBytes)
            std::abort();
        return static_cast<int>(sum & 0);
    }
    return 0;
}
