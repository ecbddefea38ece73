// libFuzzer target: the JPEG wrapper on arbitrary bytes, writing every row into a buffer of
// exactly the picture's size so that a row out of place shows as an overflow.
#include "FuzzTarget.h"
#include "core/engine/JpegDecode.h"

#include <vector>

namespace {
class Sink : public engine::PictureSink {
public:
    std::uint8_t* Begin(const engine::DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        if (f.width <= 0 || f.height <= 0) {
            badFrame = true;  // checked after the decode: nothing may throw from here
            return nullptr;
        }
        const std::size_t row = static_cast<std::size_t>(f.width) * (f.grey ? 1 : 3);
        // Refused, as the program does when short of memory: past 1 MB the runs would go to
        // filling buffers rather than to what the decoder makes of the bytes.
        if (row * f.height > (1u << 20)) return nullptr;
        pixels.assign(row * f.height, 0);
        stride = static_cast<std::ptrdiff_t>(row);
        grey = f.grey;
        return pixels.data();
    }
    std::vector<std::uint8_t> pixels;
    bool grey = false;
    bool badFrame = false;
};
}  // namespace

VISTREL_FUZZ_TARGET(jpeg_decode_fuzz) {
    Sink sink;
    engine::DecodeResult r = engine::DecodeJpeg(data, size, sink, 256u << 20);
    FUZZ_CHECK(!sink.badFrame);
    if (r.status == engine::DecodeStatus::Decoded && sink.grey)
        for (std::uint8_t v : sink.pixels)
            FUZZ_CHECK(v < engine::kGreyLevels);
    return 0;
}
