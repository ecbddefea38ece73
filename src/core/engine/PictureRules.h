// Portable rules of the picture frame: which loader a file name asks for, and where and how
// large a picture lands on the screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The part of a name from its last '.' on, dot included, unless a '\' or ':' follows that dot;
// a to z upper-cased, every other character (Cyrillic included) kept as it is.
std::wstring UpperExtension(std::wstring_view name);

enum class PictureKind { None, Bitmap, Jpeg, Png };

// The single picture file: ".BMP" is a bitmap, ".PNG" a PNG, every other name is read as a JPEG.
PictureKind KindOfSingleFile(std::wstring_view path);
// A folder entry: ".BMP" a bitmap, ".JPG" and ".JPEG" a JPEG, ".PNG" a PNG, anything else is no
// picture.
PictureKind KindOfFolderEntry(std::wstring_view name);
// What a picture file's first bytes say it is ("BM", a JPEG's start of image, the PNG
// signature); the kind its name gives when they say none of these.
PictureKind KindOfContent(const std::uint8_t* data, std::size_t size, PictureKind byName);

// Nearest integer, a half going to the even one. Values beyond the int range saturate.
int RoundHalfEven(double value);

// The cell of the three-by-three grid of the screen a picture goes to.
enum class CellColumn { Left, Centre, Right };
enum class CellRow { Top, Centre, Bottom };
struct PictureCell {
    CellColumn column = CellColumn::Left;
    CellRow row = CellRow::Top;
    bool operator==(const PictureCell&) const = default;
};

struct PictureRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool draw = true;  // false: nothing is drawn (fit to screen of an empty picture)
    bool operator==(const PictureRect&) const = default;
};

// Size and place of a sw x sh picture on a W x H screen: own size or fitted (the larger of the
// two ratios, in 64-bit floating point, rounded half to even), then placed in its cell.
PictureRect PlacePicture(int sw, int sh, int screenW, int screenH, bool fitToScreen, PictureCell cell);

// Bytes of an uncompressed width x height picture at bits per pixel, rows padded to 4 bytes.
std::uint64_t PictureBytes(std::uint64_t width, std::uint64_t height, unsigned bits);

// What is left of the process's memory: commit (memory plus page file) and address space.
struct MemoryRoom {
    std::uint64_t commit = 0;
    std::uint64_t address = 0;
};
// Whether a picture of this many bytes may be asked for: under 2 GiB (what the system's bitmap
// calls take), and leaving a working reserve in both kinds of room.
bool PictureFits(std::uint64_t bytes, MemoryRoom room);

}  // namespace engine
