// libFuzzer target: the PNG wrapper on arbitrary bytes, writing every row into a buffer of exactly
// the picture's size so that a row or a column out of place shows as an overflow. A decoded
// picture has its colours premultiplied (none above its alpha) and is called transparent exactly
// when some pixel is.
#include "FuzzTarget.h"
#include "core/engine/PngDecode.h"

#include <vector>

namespace {
class Sink : public engine::PictureSink {
public:
    std::uint8_t* Begin(const engine::DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        if (f.width <= 0 || f.height <= 0) {
            badFrame = true;  // checked after the decode: nothing may throw from here
            return nullptr;
        }
        const std::size_t row = static_cast<std::size_t>(f.width) * 4;
        // Refused, as the program does when short of memory: past 1 MB the runs would go to
        // filling buffers rather than to what the decoder makes of the bytes.
        if (row * f.height > (1u << 20)) return nullptr;
        pixels.assign(row * f.height, 0);
        stride = static_cast<std::ptrdiff_t>(row);
        return pixels.data();
    }
    std::vector<std::uint8_t> pixels;
    bool badFrame = false;
};
}  // namespace

VISTREL_FUZZ_TARGET(png_decode_fuzz) {
    Sink sink;
    const engine::DecodeResult r = engine::DecodePng(data, size, sink);
    FUZZ_CHECK(!sink.badFrame);
    FUZZ_CHECK((r.status == engine::DecodeStatus::Rejected) == !r.fault.reason.empty());
    if (r.status != engine::DecodeStatus::Decoded) return 0;
    bool transparent = false;
    for (std::size_t i = 0; i < sink.pixels.size(); i += 4) {
        const std::uint8_t a = sink.pixels[i + 3];
        FUZZ_CHECK(sink.pixels[i] <= a && sink.pixels[i + 1] <= a && sink.pixels[i + 2] <= a);
        transparent |= a != 255;
    }
    FUZZ_CHECK(transparent == r.transparent);
    return 0;
}
