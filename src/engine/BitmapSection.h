// The one way a picture's bitmap is made: a DIB section of a given layout, refused (with the
// system's failure code) when the process cannot hold it.
#pragma once
#include "../ui/Handles.h"
#include "../core/engine/PictureMemory.h"
#include "../core/engine/PictureSink.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// A BITMAPINFO with room for the largest colour table or the three masks.
struct SectionHeader {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// The header of a section of `layout`: its colour table the palette's, or the 236 grey levels.
SectionHeader HeaderOf(const PixelLayout& layout) noexcept;
// A top-down 32-bit layout of width x height.
PixelLayout Layout32(int width, int height) noexcept;

// A DIB section of `layout`; memory receives its pixels. Null, with failure set, when the process
// cannot hold it. No allocation but the section's, so it may run between a library's calls.
ui::UniqueBitmap MakeSection(const PixelLayout& layout, void** memory, unsigned long& failure) noexcept;
// The same, failing with the system error of too little memory (or its own).
ui::UniqueBitmap MakeSection(const PixelLayout& layout, void** memory);

// The pixel memory of a 32-bit section made top-down by MakeSection, and its row length in bytes.
// Only for those: the section's header as read back does not tell a top-down one from a bottom-up
// one (some give the height without its sign), so a section of another maker could be upside down.
const std::uint8_t* Bits32(HBITMAP bitmap, std::ptrdiff_t& stride);

// The system's text for an error code, without its line end.
std::wstring SystemText(unsigned long code);
// "System Error.  Code: %d.\r\n%s" with the system's text for the code.
std::wstring SystemErrorText(unsigned long code);
// The error of a bitmap the system could not build: "Bitmap image is not valid" for no code.
[[noreturn]] void FailBuilding(unsigned long code);
// The system error of too little memory.
[[noreturn]] void FailTooLarge();

// What the process can still ask for.
MemoryRoom CurrentMemoryRoom();

}  // namespace engine
