// JPEG decoding with libjpeg, in one small wrapper: the library's errors come back as its
// message code through setjmp/longjmp inside this file; nothing is thrown through the library.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

struct JpegFrame {
    int width = 0;  // the rows delivered: the picture's own size, or less at a reduced scale
    int height = 0;
    bool grey = false;  // one byte per pixel, an index into the 236 grey levels; else B, G, R
    int fullWidth = 0;  // the picture's own size, as stored
    int fullHeight = 0;
    // How the camera held it (Exif, 1 to 8); the rows come as stored, the caller turns them.
    int orientation = 1;
};

// Where the decoded rows go.
class JpegSink {
public:
    virtual ~JpegSink() = default;
    // Called once the size is known and before any row: the first (top) row's memory and the
    // distance in bytes from one row to the next. A null result refuses the picture (too large
    // to hold); the decode then stops. Must not throw: it runs between library calls.
    virtual std::uint8_t* Begin(const JpegFrame& frame, std::ptrdiff_t& stride) noexcept = 0;
    // Asked between rows: true stops the decode (Refused), for a picture no longer wanted.
    virtual bool Cancelled() const noexcept { return false; }
};

enum class JpegStatus {
    Decoded,   // every row delivered (a file that ends early: the rows the data gives)
    Rejected,  // the library stopped with an error: "JPEG error #%d" with messageCode
    Refused,   // the sink refused the picture
};

struct JpegResult {
    JpegStatus status = JpegStatus::Rejected;
    int messageCode = 0;
};

// The library's default decompression settings; colour comes out as 24-bit B, G, R.
// Greyscale comes out as indices into GreyLevel(0..235). Four-component files (CMYK, YCCK) are
// converted to colour; an Adobe marker means the inks are stored inverted. Warnings are ignored.
// libraryMemory bounds what the library itself may allocate (0: no bound beyond the system's).
// scaleEighths (1 to 8) decodes at that many eighths of the picture's size, by the library's
// DCT scaling; 8 is full size.
JpegResult DecodeJpeg(const std::uint8_t* data, std::size_t size, JpegSink& sink,
                      std::size_t libraryMemory = 0, int scaleEighths = 8);

// The picture's own width and height from its header, as stored, and its Exif orientation when
// asked; false when the library rejects the header.
bool JpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height, int* orientation = nullptr);

// The smallest of the library's scales, in eighths, at which a width x height picture still
// covers drawWidth x drawHeight: the rest of the way down is then a small step. 8 when the picture
// is drawn at its own size or enlarged.
int JpegScaleFor(int width, int height, int drawWidth, int drawHeight);
// The size the library gives a side of `length` pixels at `eighths` eighths (rounded up).
int JpegScaledLength(int length, int eighths);

constexpr int kGreyLevels = 236;
// The grey of palette entry i (0..235), and the entry a grey sample v (0..255) goes to.
std::uint8_t GreyLevel(int index);
std::uint8_t GreyIndex(std::uint8_t sample);

}  // namespace engine
