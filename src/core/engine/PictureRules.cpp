#include "PictureRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::wstring UpperExtension(std::wstring_view name) {
    size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) return {};
    std::wstring_view tail = name.substr(dot);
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
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return PictureKind::Bitmap;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return PictureKind::Jpeg;
    if (size >= sizeof(kPng) && std::equal(kPng, kPng + sizeof(kPng), data)) return PictureKind::Png;
    return byName;
}

int RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

PictureRect PlacePicture(int sw, int sh, int screenW, int screenH, bool fitToScreen, PictureCell cell) {
    PictureRect r;
    r.width = sw;
    r.height = sh;
    if (fitToScreen) {
        double rw = static_cast<double>(sw) / screenW;
        double rh = static_cast<double>(sh) / screenH;
        double k = rw >= rh ? rw : rh;
        // An empty picture has no size to fit: both ratios are 0.
        if (!(k > 0)) return PictureRect{0, 0, 0, 0, false};
        r.width = RoundHalfEven(sw / k);
        r.height = RoundHalfEven(sh / k);
    }
    // 64-bit differences: a picture far wider than the screen must not overflow.
    auto half = [](long long span) { return static_cast<int>(span / 2); };
    switch (cell.column) {
    case CellColumn::Left: r.left = 0; break;
    case CellColumn::Centre: r.left = half(static_cast<long long>(screenW) - r.width); break;
    case CellColumn::Right: r.left = static_cast<int>(static_cast<long long>(screenW) - r.width); break;
    }
    switch (cell.row) {
    case CellRow::Top: r.top = 0; break;
    case CellRow::Centre: r.top = half(static_cast<long long>(screenH) - r.height); break;
    case CellRow::Bottom: r.top = static_cast<int>(static_cast<long long>(screenH) - r.height); break;
    }
    return r;
}

std::uint64_t PictureBytes(std::uint64_t width, std::uint64_t height, unsigned bits) {
    if (width > (1ull << 32) || height > (1ull << 32)) return UINT64_MAX;
    const std::uint64_t row = (width * bits + 31) / 32 * 4;
    if (height && row > UINT64_MAX / height) return UINT64_MAX;
    return row * height;
}

bool PictureFits(std::uint64_t bytes, MemoryRoom room) {
    constexpr std::uint64_t kLargest = 0x7FFFFFFF;
    constexpr std::uint64_t kReserve = 64ull << 20;
    if (bytes > kLargest) return false;
    return bytes + kReserve <= room.commit && bytes + kReserve <= room.address;
}

}  // namespace engine
