// Which loader a picture file asks for: by its name, and by its first bytes.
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

}  // namespace engine
