// Reading picture files and decoding them, by the kind's decoder, into bitmaps ready to draw.
#pragma once
#include "../ui/Handles.h"
#include "BitmapSection.h"
#include "../core/engine/FrameGeometry.h"
#include "Paths.h"
#include "../core/engine/PictureRules.h"
#include "../core/engine/PictureMemory.h"
#include "../core/engine/PictureKinds.h"
#include "../core/engine/TextPlacement.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture at another size than its own, made by PrepareDrawing before a frame draws it:
// 32-bit B, G, R, A with the colours premultiplied by alpha.
struct DrawnPicture {
    ui::UniqueBitmap bitmap;
    int width = 0, height = 0;
    bool smooth = false;
};

// A loaded picture. An empty one (a BMP file of zero bytes) has no bitmap and is 0 x 0.
struct Picture {
    ui::UniqueBitmap bitmap;
    int width = 0;  // the picture's own size, which places and sizes it on the screen
    int height = 0;
    // The bitmap's size: the picture's own, or less when it was decoded for a reduced drawing.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Some pixels let what lies beneath show through: the bitmap is then a 32-bit one with the
    // colours premultiplied by alpha, and it is laid over the screen rather than copied.
    bool transparent = false;
    // The sizes it was last drawn at other than its bitmap's (one per monitor size at most).
    std::vector<DrawnPicture> drawn;
};

// The whole file, opened for reading with writing by others denied.
// Fails with "Cannot open file "%s". %s" (the path, then the system's text).
std::vector<std::uint8_t> ReadPictureFile(const std::wstring& path);

// A BMP file: our header checks, then the pixels built by the system. Fails with "Bitmap image
// is not valid", "Stream read error" or "System Error.  Code: %d.\r\n%s".
Picture LoadBitmapPicture(const std::wstring& path);
// A JPEG file at full size: 24-bit colour, or 8 bits with 236 grey levels for a greyscale file,
// turned upright as its Exif orientation says.
// Fails with "JPEG error #%d" (the library's message code) or the system error of too little memory.
Picture LoadJpegPicture(const std::wstring& path);
// A PNG file of any kind, as 32-bit colour with alpha premultiplied. Fails with the PNG error
// text (the decoder's reason) or the system error of too little memory.
Picture LoadPngPicture(const std::wstring& path);

// A picture file's bytes made into a bitmap ready to copy, the one way every picture is decoded:
// as what its first bytes say it is (a BMP, a JPEG, a PNG), or, when they say none of these, as
// `kind` (what its name asks for). A JPEG is turned upright as its Exif orientation says; drawn
// reduced, it is decoded at the smallest of the library's scales that still covers the size
// `drawing` gives it, then scaled the rest of the way, so it is never held at its own size;
// with no drawing, or drawn at its size or larger, it is decoded whole. A BMP and a PNG keep
// their pixels. A set `cancel` stops a JPEG's decode between rows (the result is then no
// picture to use).
Picture DecodePicture(const std::vector<std::uint8_t>& bytes, PictureKind kind,
                      const PictureDrawing* drawing = nullptr, const std::atomic<bool>* cancel = nullptr);
// The file read whole, then decoded.
Picture LoadPicture(const std::wstring& path, PictureKind kind, const PictureDrawing* drawing = nullptr);

}  // namespace engine
