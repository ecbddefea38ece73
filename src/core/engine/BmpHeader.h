// Our own checks of a BMP file's headers, before any byte of it reaches the system's bitmap
// code: what the file says it holds, where its pixels lie, and whether the file is long enough.
#pragma once
#include "PictureSink.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

enum class BmpVerdict {
    Picture,   // headers valid; layout filled in
    Empty,     // a file of zero bytes: an empty picture, no error
    NotValid,  // "Bitmap image is not valid"
    ReadError, // "Stream read error": shorter than its headers, colour table or pixels need
};

enum BmpCoding : std::uint32_t { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

struct BmpLayout {
    std::int32_t width = 0;
    std::int32_t height = 0;        // as in the file: negative for a top-down picture
    std::uint16_t bitCount = 0;     // 1, 4, 8, 16, 24 or 32
    std::uint32_t coding = kBmpRgb;
    std::uint32_t masks[3] = {};    // red, green, blue; bit fields only
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, as many entries as the file gives
    std::size_t bitsOffset = 0;     // where the pixel data begins in the file
    std::size_t bitsSize = 0;       // bytes of pixel data the picture uses
    bool bitsComplete = true;       // false: the file ends before the pixels do ("Stream read
                                    // error", to be reported after the memory check)
    std::uint64_t rowBytes = 0;     // one uncompressed row, padded to 4 bytes
    std::uint64_t imageBytes = 0;   // the uncompressed picture: rowBytes x |height|
};

struct BmpCheck {
    BmpVerdict verdict = BmpVerdict::NotValid;
    BmpLayout layout;
};

// Checks file bytes: "BM"; an OS/2 12-byte or a Windows 40-byte-or-larger info header; one
// plane; a depth and coding the format defines (RLE8 at 8 bits, RLE4 at 4 bits, bit fields at
// 16 and 32 bits, uncompressed at every depth); a width above 0 and a height other than 0
// (a run-length picture only bottom-up); a colour table and pixel data within the file.
BmpCheck CheckBmp(const std::uint8_t* data, std::size_t size);

// A picture kind's decoder for BMP files: the checks, then the sink is given the picture's frame
// (its depth and colour table kept; bit fields become plain 32-bit colour) and the file's coded
// rows, which the system's own bitmap reader undoes. An empty file is decoded, with no frame.
DecodeResult DecodeBmp(const std::uint8_t* data, std::size_t size, PictureSink& sink, const DecodeAsk& ask);

}  // namespace engine
