#include "PngDecode.h"

#include <spng.h>

#include <memory>
#include <vector>

namespace engine {

namespace {

struct ContextFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

DecodeResult Rejected(int code) {
    return {DecodeStatus::Rejected, PictureFault{std::nullopt, resources::TextId::PngError, code, spng_strerror(code)}};
}

// Columns of each interlace pass: the first and the step.
constexpr int kPassStart[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int kPassStep[7] = {8, 8, 4, 4, 2, 2, 1};

// 65535 / 255 is 257, and adding 128 first rounds to the nearest: 385 gives 1, 386 gives 2, 65535
// gives 255.
std::uint8_t To8(std::uint16_t v) { return static_cast<std::uint8_t>((v + 128u) / 257u); }

}  // namespace

DecodeResult DecodePng(const std::uint8_t* data, std::size_t size, PictureSink& sink) {
    std::unique_ptr<spng_ctx, ContextFree> ctx(spng_ctx_new(0));
    if (!ctx) return Rejected(SPNG_EMEM);
    spng_ctx* c = ctx.get();
    // Text and other side chunks are not ours to hold: a few megabytes of them at most.
    spng_set_chunk_limits(c, 16u << 20, 16u << 20);
    if (int e = spng_set_png_buffer(c, data, size)) return Rejected(e);
    spng_ihdr ihdr{};
    if (int e = spng_get_ihdr(c, &ihdr)) return Rejected(e);
    if (ihdr.width > 0x7FFFFFFF || ihdr.height > 0x7FFFFFFF) return Rejected(SPNG_EWIDTH);
    DecodedFrame frame;
    frame.width = frame.fullWidth = static_cast<int>(ihdr.width);
    frame.height = frame.fullHeight = static_cast<int>(ihdr.height);
    frame.bits = 32;
    std::ptrdiff_t stride = 0;
    std::uint8_t* top = sink.Begin(frame, stride);
    if (!top) return {DecodeStatus::Refused, {}};
    if (int e = spng_decode_image(c, nullptr, 0, SPNG_FMT_RGBA16, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
        return Rejected(e);
    // One row at 16 bits a sample; an interlaced pass fills only its own columns of it.
    std::vector<std::uint16_t> row(static_cast<std::size_t>(ihdr.width) * 4);
    bool transparent = false;
    for (;;) {
        spng_row_info info{};
        int e = spng_get_row_info(c, &info);
        if (e == SPNG_EOI) break;
        if (e) return Rejected(e);
        e = spng_decode_row(c, row.data(), row.size() * sizeof(row[0]));
        if (e && e != SPNG_EOI) return Rejected(e);
        if (info.row_num >= ihdr.height || info.pass < 0 || info.pass > 6) return Rejected(SPNG_EINTERNAL);
        const int pass = ihdr.interlace_method ? info.pass : 6;
        std::uint8_t* out = top + stride * static_cast<std::ptrdiff_t>(info.row_num);
        for (std::size_t x = kPassStart[pass]; x < ihdr.width; x += kPassStep[pass]) {
            const std::uint16_t* s = row.data() + 4 * x;
            const unsigned a = To8(s[3]);
            std::uint8_t* d = out + 4 * x;
            d[0] = static_cast<std::uint8_t>((To8(s[2]) * a + 127) / 255);
            d[1] = static_cast<std::uint8_t>((To8(s[1]) * a + 127) / 255);
            d[2] = static_cast<std::uint8_t>((To8(s[0]) * a + 127) / 255);
            d[3] = static_cast<std::uint8_t>(a);
            transparent |= a != 255;
        }
        if (e == SPNG_EOI) break;
    }
    return {DecodeStatus::Decoded, {}, transparent};
}

DecodeResult DecodePngPicture(const std::uint8_t* data, std::size_t size, PictureSink& sink, const DecodeAsk&) {
    return DecodePng(data, size, sink);
}

}  // namespace engine
