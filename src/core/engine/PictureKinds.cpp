/*
 * Ties each picture format's extensions, leading bytes and decoder together in one constant table,
 * which the lookups and the filter builder walk from the top. Names pass through UpperExtension
 * before they are compared, so the table must hold its extensions in capitals. A name without a
 * known extension ends as None for a folder entry but as kUnnamedKind for a single file.
 */
#include "PictureKinds.h"

#include "BmpHeader.h"
#include "JpegDecode.h"
#include "PngDecode.h"

#include <algorithm>

namespace engine {

namespace {

using namespace std::string_view_literals;

// A name with an extension of no line is read as this kind when it is the single file.
constexpr PictureKind kUnnamedKind = PictureKind::Jpeg;

constexpr PictureKindLine kKinds[] = {
    {PictureKind::Bitmap, {L".BMP"}, "BM"sv, DecodeBmp},
    {PictureKind::Jpeg, {L".JPG", L".JPEG"}, "\xFF\xD8\xFF"sv, DecodeJpegPicture},
    {PictureKind::Png, {L".PNG"}, "\x89PNG\r\n\x1A\n"sv, DecodePngPicture},
};

PictureKind KindOfExtension(std::wstring_view name) {
    const std::wstring ext = UpperExtension(name);
    // Unused extension slots are empty, and so is the extension of a name without a dot: without
    // the empty check such a name would match the first line, Bitmap.
    for (const PictureKindLine& line : kKinds)
        for (std::wstring_view known : line.extensions)
            if (!known.empty() && known == ext) return line.kind;
    return PictureKind::None;
}

}  // namespace

std::wstring UpperExtension(std::wstring_view name) {
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return {};
    std::wstring_view tail = name.substr(dot);
    // In C:\a.b\photo the last dot belongs to a folder, so there is no extension.
    if (tail.find_first_of(L"\\:") != std::wstring_view::npos) return {};
    std::wstring ext(tail);
    for (wchar_t& c : ext)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return ext;
}

std::span<const PictureKindLine> PictureKindTable() { return kKinds; }

const PictureKindLine& LineOf(PictureKind kind) {
    for (const PictureKindLine& line : kKinds)
        if (line.kind == kind) return line;
    // Ends after one more call because kUnnamedKind has a line in the table; without that line
    // this would recurse forever.
    return LineOf(kUnnamedKind);
}

PictureKind KindOfSingleFile(std::wstring_view path) {
    const PictureKind kind = KindOfExtension(path);
    return kind == PictureKind::None ? kUnnamedKind : kind;
}

PictureKind KindOfFolderEntry(std::wstring_view name) { return KindOfExtension(name); }

PictureKind KindOfContent(const std::uint8_t* data, std::size_t size, PictureKind byName) {
    for (const PictureKindLine& line : kKinds) {
        const std::string_view s = line.signature;
        // The size test comes first so that a short file is not read past its end; the cast lets
        // 0xFF match where char is signed.
        if (size >= s.size() && std::equal(s.begin(), s.end(), data, [](char a, std::uint8_t b) {
                return static_cast<std::uint8_t>(a) == b;
            }))
            return line.kind;
    }
    return byName;
}

std::wstring PictureFilter(std::wstring_view words) {
    std::wstring shown, patterns;
    for (const PictureKindLine& line : kKinds)
        for (std::wstring_view ext : line.extensions) {
            if (ext.empty()) continue;
            std::wstring pattern = L"*";
            for (wchar_t c : ext) pattern += c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
            shown += (shown.empty() ? L"" : L"; ") + pattern;
            patterns += (patterns.empty() ? L"" : L";") + pattern;
        }
    return std::wstring(words) + L" (" + shown + L")|" + patterns;
}

}  // namespace engine
