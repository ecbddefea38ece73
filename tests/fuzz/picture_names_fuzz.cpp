// The picture folder's names, any text: the extension is the name's own tail from its last dot
// (a to z upper-cased, nothing else changed), never reaching past a '\' or ':', and the kinds
// follow from it alone; the memory rules for any picture size never overflow.
#include "FuzzTarget.h"
#include "core/engine/PictureMemory.h"
#include "core/engine/PictureKinds.h"

#include <string>

VISTREL_FUZZ_TARGET(picture_names_fuzz) {
    fuzz::Input in(data, size);
    const std::uint64_t width = in.Take<std::uint64_t>() >> (in.Take<std::uint8_t>() % 64);
    const std::uint64_t height = in.Take<std::uint64_t>() >> (in.Take<std::uint8_t>() % 64);
    const unsigned bits = in.Take<std::uint8_t>() % 33;
    const std::uint64_t bytes = engine::PictureBytes(width, height, bits);
    if (bytes != UINT64_MAX && width && height && bits)
        FUZZ_CHECK(bytes / height >= (width * bits + 7) / 8 && bytes % height == 0);
    const engine::MemoryRoom room{in.Take<std::uint64_t>(), in.Take<std::uint64_t>()};
    if (engine::PictureFits(bytes, room)) FUZZ_CHECK(bytes < (1ull << 31) && bytes < room.commit && bytes < room.address);

    std::wstring name;
    while (in.Left() >= 2) name += static_cast<wchar_t>(in.Take<std::uint16_t>());
    const std::wstring ext = engine::UpperExtension(name);
    if (!ext.empty()) {
        FUZZ_CHECK(ext[0] == L'.' && ext.size() <= name.size());
        FUZZ_CHECK(ext.find_first_of(L"\\:") == std::wstring::npos);
        FUZZ_CHECK(ext.find(L'.', 1) == std::wstring::npos);
        const std::wstring tail = name.substr(name.size() - ext.size());
        for (std::size_t i = 0; i < ext.size(); ++i) {
            const wchar_t c = tail[i];
            FUZZ_CHECK(ext[i] == (c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c));
        }
    } else {
        const std::size_t dot = name.rfind(L'.');
        FUZZ_CHECK(dot == std::wstring::npos || name.find_first_of(L"\\:", dot) != std::wstring::npos);
    }
    // The folder's pictures are the names of the three kinds; a single file of any other name is
    // read as a JPEG.
    const engine::PictureKind named = ext == L".BMP"                      ? engine::PictureKind::Bitmap
                                      : ext == L".JPG" || ext == L".JPEG" ? engine::PictureKind::Jpeg
                                      : ext == L".PNG"                    ? engine::PictureKind::Png
                                                                          : engine::PictureKind::None;
    FUZZ_CHECK(engine::KindOfFolderEntry(name) == named);
    FUZZ_CHECK(engine::KindOfSingleFile(name) == (named == engine::PictureKind::None ? engine::PictureKind::Jpeg : named));
    return 0;
}
