// Loading picture files into bitmaps the picture frame can copy to the screen, and that copy.
#pragma once
#include "../ui/Handles.h"
#include "FrameGeometry.h"
#include "Paths.h"
#include "PictureRules.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A loaded picture. An empty one (a BMP file of zero bytes) has no bitmap and is 0 x 0.
struct Picture {
    ui::UniqueBitmap bitmap;
    int width = 0;  // the picture's own size, which places and sizes it on the screen
    int height = 0;
    // The bitmap's size: the picture's own, or less when it was decoded for a reduced drawing.
    int pixelWidth = 0;
    int pixelHeight = 0;
};


// The whole file, opened for reading with writing by others denied.
// Fails with "Cannot open file "%s". %s" (the path, then the system's text).
std::vector<std::uint8_t> ReadPictureFile(const std::wstring& path);

// A BMP file: our header checks, then the pixels built by the system. Fails with "Bitmap image
// is not valid", "Stream read error" or "System Error.  Code: %d.\r\n%s".
Picture LoadBitmapPicture(const std::wstring& path);
// A JPEG file at full size: 24-bit colour, or 8 bits with 236 grey levels for a greyscale file.
// Fails with "JPEG error #%d" (the library's message code) or the system error of too little memory.
Picture LoadJpegPicture(const std::wstring& path);

// A picture file's bytes made into a bitmap ready to copy, the one way every picture is decoded.
// A JPEG drawn reduced is decoded at the smallest of the library's scales that still covers the
// size `drawing` gives it, then scaled the rest of the way, so it is never held at its own size;
// with no drawing, or drawn at its size or larger, it is decoded whole. A BMP keeps its pixels.
// A set `cancel` stops a JPEG's decode between rows (the result is then no picture to use).
Picture DecodePicture(const std::vector<std::uint8_t>& bytes, PictureKind kind,
                      const PictureDrawing* drawing = nullptr, const std::atomic<bool>* cancel = nullptr);
// The file read whole, then decoded.
Picture LoadPicture(const std::wstring& path, PictureKind kind, const PictureDrawing* drawing = nullptr);

// "System Error.  Code: %d.\r\n%s" with the system's text for the code.
std::wstring SystemErrorText(unsigned long code);

// What the process can still ask for.
MemoryRoom CurrentMemoryRoom();

// Copies the whole bitmap onto the rectangle of the canvas (StretchBlt, SRCCOPY, the canvas's
// own stretch mode). Draws nothing for an empty picture or a rectangle marked not to draw.
void DrawPicture(HDC canvas, const Picture& picture, const PictureRect& where);

}  // namespace engine
