// JPEG decoding with libjpeg, in one small wrapper: the library's errors come back as its
// message code through setjmp/longjmp inside this file; nothing is thrown through the library.
#pragma once
#include "PictureSink.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// The library's default decompression settings; colour comes out as 24-bit B, G, R.
// Greyscale comes out as indices into GreyLevel(0..235). Four-component files (CMYK, YCCK) are
// converted to colour; an Adobe marker means the inks are stored inverted. Warnings are ignored.
// libraryMemory bounds what the library itself may allocate (0: no bound beyond the system's).
// scaleEighths (1 to 8) decodes at that many eighths of the picture's size, by the library's
// DCT scaling; 8 is full size.
// The rows come as stored (the frame tells the orientation); grey rows are 8-bit indices into the
// grey levels, colour rows 24-bit. Rejected: the fault "JPEG error #%d" with the library's code.
DecodeResult DecodeJpeg(const std::uint8_t* data, std::size_t size, PictureSink& sink,
                        std::size_t libraryMemory = 0, int scaleEighths = 8);
// The same as a picture kind's decoder: drawn reduced, decoded at the smallest of the library's
// scales that still covers the drawn size (JpegScaleFor), the frame telling that size.
DecodeResult DecodeJpegPicture(const std::uint8_t* data, std::size_t size, PictureSink& sink, const DecodeAsk& ask);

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
