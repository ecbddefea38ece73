// The kinds of picture file the program reads, as one table: each kind's names, its first bytes
// and its decoder. Which decoder a file asks for, the open dialog's filter and the folder cycle's
// "is this a picture" all read it.
#pragma once
#include "PictureSink.h"

#include <cstddef>
#include <cstdint>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// The part of a name from its last '.' on, dot included, unless a '\' or ':' follows that dot;
// a to z upper-cased, every other character (Cyrillic included) kept as it is.
std::wstring UpperExtension(std::wstring_view name);

enum class PictureKind { None, Bitmap, Jpeg, Png };

using PictureDecoder = DecodeResult (*)(const std::uint8_t* data, std::size_t size, PictureSink& sink,
                                        const DecodeAsk& ask);

struct PictureKindLine {
    PictureKind kind;
    std::array<std::wstring_view, 4> extensions;  // upper-cased, dot included; the rest empty
    std::string_view signature;  // the bytes every such file begins with
    PictureDecoder decode;
};

// Every kind, in the order the open dialog names their extensions.
std::span<const PictureKindLine> PictureKindTable();
// The kind's line; the JPEG's for a kind of no line.
const PictureKindLine& LineOf(PictureKind kind);

// The single picture file: the kind its extension names; any other name is read as a JPEG, as
// single files always have been (its first bytes decide before that, see KindOfContent).
PictureKind KindOfSingleFile(std::wstring_view path);
// A folder entry: the kind its extension names; any other entry is no picture.
PictureKind KindOfFolderEntry(std::wstring_view name);
// What a picture file's first bytes say it is; the kind its name gives when they say none.
PictureKind KindOfContent(const std::uint8_t* data, std::size_t size, PictureKind byName);
// The open dialog's filter for pictures: `words`, the extensions in brackets, then the patterns
// ("Pictures (*.bmp; *.jpg)|*.bmp;*.jpg").
std::wstring PictureFilter(std::wstring_view words);

}  // namespace engine
