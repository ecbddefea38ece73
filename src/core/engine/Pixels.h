// What is done to a decoded picture's pixels on their way to the screen: turned upright as the
// camera held it, scaled smoothly to the size it is drawn at, laid over what lies beneath it.
// Every buffer is rows from the top with the given distance in bytes from one row to the next.
#pragma once
#include "FrameGeometry.h"

#include <cstddef>
#include <cstdint>

namespace engine {

// The size a picture of width x height takes once turned as `orientation` (1 to 8) says.
PixelSize OrientedSize(int width, int height, int orientation);

// Copies a picture of pixelBytes (1 to 4) per pixel, turned and mirrored as the Exif orientation
// says, into dst of OrientedSize(width, height, orientation). Orientation 1 (or any value out
// of range) copies it as it is.
void OrientPixels(const std::uint8_t* src, int width, int height, std::ptrdiff_t srcStride,
                  int pixelBytes, int orientation, std::uint8_t* dst, std::ptrdiff_t dstStride);

// Scales 4-byte pixels B, G, R, A (the colours premultiplied by alpha) from sw x sh to dw x dh,
// each direction on its own: averaged over the area each new pixel covers where it is reduced,
// interpolated (Catmull-Rom) where it is enlarged, copied where it keeps its size. Sizes above 0.
void ScaleSmooth(const std::uint8_t* src, int sw, int sh, std::ptrdiff_t srcStride,
                 std::uint8_t* dst, int dw, int dh, std::ptrdiff_t dstStride);

// The system's plain stretch copy: each new pixel takes the old pixel under its centre.
void ScaleNearest(const std::uint8_t* src, int sw, int sh, std::ptrdiff_t srcStride,
                  std::uint8_t* dst, int dw, int dh, std::ptrdiff_t dstStride);

// Lays w x h premultiplied B, G, R, A pixels over 4-byte B, G, R pixels in place:
// d = s + round(d * (255 - a) / 255) per colour; the fourth byte of dst is left as it is.
void BlendOver(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
               std::ptrdiff_t dstStride, int w, int h);

// A frame drawn over 4-byte B, G, R pixels made see-through in place: each colour of `frame`
// goes opacity percent (0 to 100) of the way from `beneath`'s, rounded half up; the fourth byte
// of frame is left as it is.
void FadeOver(const std::uint8_t* beneath, std::ptrdiff_t beneathStride, std::uint8_t* frame,
              std::ptrdiff_t frameStride, int w, int h, int opacity);

// Whether any of the w x h premultiplied pixels lets what lies beneath show through.
bool HasTransparency(const std::uint8_t* src, std::ptrdiff_t stride, int w, int h);

}  // namespace engine
