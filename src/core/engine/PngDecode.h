// PNG decoding with libspng, in one small wrapper: every kind (grey, palette, RGB, with alpha or a
// transparent colour, 1 to 16 bits, interlaced) comes out as 8-bit B, G, R, A with the colours
// premultiplied by alpha, as the system's alpha copy takes them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Whether the bytes begin with the PNG signature.
bool IsPng(const std::uint8_t* data, std::size_t size);

struct PngFrame {
    int width = 0;
    int height = 0;
};

// Where the decoded rows go.
class PngSink {
public:
    virtual ~PngSink() = default;
    // Called once the size is known and before any row: the first (top) row's memory (4 bytes a
    // pixel) and the distance in bytes from one row to the next. A null result refuses the
    // picture (too large to hold); the decode then stops. Must not throw.
    virtual std::uint8_t* Begin(const PngFrame& frame, std::ptrdiff_t& stride) noexcept = 0;
};

enum class PngStatus {
    Decoded,   // every row delivered
    Rejected,  // the decoder stopped: reason says why, in its words
    Refused,   // the sink refused the picture
};

struct PngResult {
    PngStatus status = PngStatus::Rejected;
    std::string reason;
    bool transparent = false;  // some pixel lets what lies beneath show through
};

// The colour profile and gamma chunks are not applied: the samples are shown as stored, as the
// rest of the screen is. 16-bit samples are rounded to the nearest 8-bit value.
PngResult DecodePng(const std::uint8_t* data, std::size_t size, PngSink& sink);

}  // namespace engine
