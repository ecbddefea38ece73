/*
 * Chooses a picture's kind from its name or its leading bytes. Both name rules compare the
 * upper-cased extension, so case does not matter, but they differ on unknown names: one falls back
 * to JPEG, the other to None. The content check overrides the name's kind only when a signature
 * matches.
 */
#include "PictureKinds.h"

#include <algorithm>

namespace engine {

std::wstring UpperExtension(std::wstring_view name) {
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return {};
    std::wstring_view tail = name.substr(dot);
    // The dot belongs to a folder, as in "a.b\c", so the file itself has no extension.
    if (tail.find_first_of(L"\\:") != std::wstring_view::npos) return {};
    std::wstring ext(tail);
    for (wchar_t& c : ext)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return ext;
}

PictureKind KindOfSingleFile(std::wstring_view path) {
    const std::wstring ext = UpperExtension(path);
    if (ext == L".BMP") return PictureKind::Bitmap;
    if (ext == L".PNG") return PictureKind::Png;
    return PictureKind::Jpeg;
}

PictureKind KindOfFolderEntry(std::wstring_view name) {
    std::wstring ext = UpperExtension(name);
    if (ext == L".BMP") return PictureKind::Bitmap;
    if (ext == L".JPG" || ext == L".JPEG") return PictureKind::Jpeg;
    if (ext == L".PNG") return PictureKind::Png;
    return PictureKind::None;
}

PictureKind KindOfContent(const std::uint8_t* data, std::size_t size, PictureKind byName) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Each size test comes before the bytes are read, so short or empty data falls through to
    // byName.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return PictureKind::Bitmap;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureKind::Jpeg;
    if (size >= sizeof(kPng) && std::equal(kPng, kPng + sizeof(kPng), data)) return PictureKind::Png;
    return byName;
}

}  // namespace engine
