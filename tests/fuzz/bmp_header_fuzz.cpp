// libFuzzer target: the BMP header checks and the BMP decoder on arbitrary bytes. Whatever they
// accept must describe bytes that lie within the file, since the loader hands exactly those to the
// system, and the decoder must give its sink the frame the checks describe.
#include "FuzzTarget.h"
#include "core/engine/BmpHeader.h"

namespace {

// Takes the frame and the coded rows as a bitmap section would, reading every coded byte.
class Sink : public engine::PictureSink {
public:
    std::uint8_t* Begin(const engine::DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        frame = f;
        ++begun;
        stride = 0;
        return &byte;
    }
    bool TakeCoded(const engine::CodedRows& rows) noexcept override {
        codedSize = rows.size;
        for (std::size_t i = 0; i < rows.size; ++i) sum += rows.data[i];
        endsWithMark = rows.size >= 2 && rows.data[rows.size - 2] == 0 && rows.data[rows.size - 1] == 1;
        return true;
    }
    engine::DecodedFrame frame;
    std::size_t codedSize = 0;  // the rows are the decoder's, gone once it returns
    bool endsWithMark = false;
    int begun = 0;
    unsigned sum = 0;
    std::uint8_t byte = 0;
};

}  // namespace

VISTREL_FUZZ_TARGET(bmp_header_fuzz) {
    engine::BmpCheck r = engine::CheckBmp(data, size);
    Sink sink;
    const engine::DecodeResult decoded = engine::DecodeBmp(data, size, sink, {});
    FUZZ_CHECK(sink.begun == (r.verdict == engine::BmpVerdict::Picture ? 1 : 0));
    FUZZ_CHECK((decoded.status == engine::DecodeStatus::Decoded) ==
               (r.verdict == engine::BmpVerdict::Empty || (r.verdict == engine::BmpVerdict::Picture && r.layout.bitsComplete)));
    if (r.verdict != engine::BmpVerdict::Picture) return 0;
    const engine::BmpLayout& l = r.layout;
    FUZZ_CHECK(l.bitsOffset <= size && l.palette.size() <= 256 && l.width > 0 && l.height != 0);
    FUZZ_CHECK(sink.frame.width == l.width && sink.frame.height == (l.height < 0 ? -l.height : l.height));
    FUZZ_CHECK(sink.frame.colours == l.palette.size() && sink.frame.bottomUp == (l.height > 0));
    if (l.bitsComplete) {
        FUZZ_CHECK(l.bitsSize <= size - l.bitsOffset);
        unsigned sum = 0;  // every byte the loader would pass on is readable
        for (std::size_t i = 0; i < l.bitsSize; ++i) sum += data[l.bitsOffset + i];
        FUZZ_CHECK(l.coding == engine::kBmpRle8 || l.coding == engine::kBmpRle4 || l.bitsSize == l.imageBytes);
        // Run lengths end, inside what the system is given, with the end-of-picture mark.
        const bool rle = l.coding == engine::kBmpRle8 || l.coding == engine::kBmpRle4;
        FUZZ_CHECK(sink.codedSize == l.bitsSize + (rle ? 514 : 0));
        if (rle) FUZZ_CHECK(sink.endsWithMark);
        return static_cast<int>((sum + sink.sum) & 0);
    }
    return 0;
}
