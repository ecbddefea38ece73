// What every picture decoder hands its rows to, and what it says when it has done: one shape for
// every kind of picture file, so the bitmap a picture becomes is made in one place.
#pragma once
#include "../resources/Texts.h"
#include "FrameGeometry.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// How a picture's rows lie in memory.
struct PixelLayout {
    int width = 0;  // the rows delivered: the picture's own size, or less at a reduced scale
    int height = 0;
    // 32: B, G, R, A with the colours premultiplied by alpha; 24: B, G, R; 8 or less: indices
    // into the palette, or into the 236 grey levels (GreyLevel) when grey.
    unsigned bits = 24;
    bool grey = false;
    const std::uint32_t* palette = nullptr;  // 0x00RRGGBB
    std::size_t colours = 0;
    bool bottomUp = false;  // the last row first, as a BMP stores them
};

struct DecodedFrame : PixelLayout {
    int fullWidth = 0;  // the picture's own size, as stored
    int fullHeight = 0;
    // How the camera held it (Exif, 1 to 8); the rows come as stored, the receiver turns them.
    int orientation = 1;
    // The size it is drawn at, as stored: rows larger than this are the receiver's to reduce.
    PixelSize drawn{INT_MAX, INT_MAX};
};

// Rows coded in a form the system's own bitmap reader undoes (a BMP's: run lengths, bit fields,
// or plain rows at the file's depth), by the header the file gives.
struct CodedRows {
    unsigned bits = 0;  // the file's depth
    std::uint32_t coding = 0;  // BI_RGB, BI_RLE8, BI_RLE4 or BI_BITFIELDS
    const std::uint32_t* masks = nullptr;  // red, green, blue: bit fields only
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Where the decoded rows go.
class PictureSink {
public:
    virtual ~PictureSink() = default;
    // Called once the size is known and before any row: the first (top) row's memory and the
    // distance in bytes from one row to the next. A null result refuses the picture (too large
    // to hold); the decode then stops. Must not throw: it runs between library calls.
    virtual std::uint8_t* Begin(const DecodedFrame& frame, std::ptrdiff_t& stride) noexcept = 0;
    // Asked between rows: true stops the decode (Refused), for a picture no longer wanted.
    virtual bool Cancelled() const noexcept { return false; }
    // After Begin, for rows only the system's reader turns into pixels: they become the pixels
    // of the memory Begin gave. False refuses the picture.
    virtual bool TakeCoded(const CodedRows&) noexcept { return false; }
};

enum class DecodeStatus {
    Decoded,   // every row delivered (a file that ends early: the rows its data gives); a
               // picture of no pixels (an empty BMP) is decoded without a Begin
    Rejected,  // the file is not one the decoder reads: fault says why
    Refused,   // the sink refused the picture
};

// Why a decoder rejected a file: a message of the framework's table, or a text in the user's
// language, with the decoder's code for its "%d" or its words for its "%s".
struct PictureFault {
    std::optional<resources::MessageId> message;
    resources::TextId text{};
    int code = 0;
    std::string reason;  // ASCII
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Rejected;
    PictureFault fault;
    bool transparent = false;  // some pixel lets what lies beneath show through
};

// The fault's words in the language.
std::wstring FaultText(const PictureFault& fault, resources::Language language);

// What a decoder is asked for beside the file's bytes.
struct DecodeAsk {
    // Where the picture will be drawn; a decoder that can decode it smaller for that does.
    const PictureDrawing* drawing = nullptr;
    // What the decoding library may take for itself (0: no bound beyond the system's).
    std::size_t libraryMemory = 0;
};

}  // namespace engine
