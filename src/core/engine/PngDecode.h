// PNG decoding with libspng, in one small wrapper: every kind (grey, palette, RGB, with alpha or a
// transparent colour, 1 to 16 bits, interlaced) comes out as 8-bit B, G, R, A with the colours
// premultiplied by alpha, as the system's alpha copy takes them.
#pragma once
#include "PictureSink.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// The colour profile and gamma chunks are not applied: the samples are shown as stored, as the
// rest of the screen is. 16-bit samples are rounded to the nearest 8-bit value.
// The frame is 32-bit; Rejected: the fault is the PNG error text with the decoder's reason.
DecodeResult DecodePng(const std::uint8_t* data, std::size_t size, PictureSink& sink);
// The same as a picture kind's decoder: a PNG keeps its pixels, whatever size it is drawn at.
DecodeResult DecodePngPicture(const std::uint8_t* data, std::size_t size, PictureSink& sink, const DecodeAsk& ask);

}  // namespace engine
