#include "PictureLoad.h"

#include "../ui/Application.h"
#include "../ui/Error.h"
#include "BmpHeader.h"
#include "JpegDecode.h"
#include "Pixels.h"
#include "PngDecode.h"
#include "ExifOrientation.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace engine {

namespace {

constexpr wchar_t kNotValid[] = L"Bitmap image is not valid";
constexpr wchar_t kReadError[] = L"Stream read error";

std::wstring SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (n && buffer) text.assign(buffer, n);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    return text;
}

[[noreturn]] void FailBuilding(DWORD code) {
    if (code == 0) throw ui::Error(kNotValid);
    throw ui::Error(SystemErrorText(code));
}

[[noreturn]] void FailTooLarge() { throw ui::Error(SystemErrorText(ERROR_NOT_ENOUGH_MEMORY)); }

// A BITMAPINFO with room for the largest colour table or the three masks.
struct DibInfo {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[256]{};
    BITMAPINFO* Get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

void SetPalette(DibInfo& info, const std::vector<std::uint32_t>& palette) {
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        std::uint32_t c = palette[i];
        info.colours[i] = RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8),
                                  static_cast<BYTE>(c >> 16), 0};
    }
    info.header.biClrUsed = static_cast<DWORD>(palette.size());
}

// A DIB section; bits receives its pixel memory.
ui::UniqueBitmap MakeDib(DibInfo& info, void** bits) {
    ui::UniqueBitmap dib(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, bits, nullptr, 0));
    if (!dib) FailBuilding(GetLastError());
    return dib;
}

// Receives the decoded rows into a top-down DIB section of the picture's size.
class DibSink : public JpegSink {
public:
    std::uint8_t* Begin(const JpegFrame& f, std::ptrdiff_t& stride) noexcept override {
        const unsigned bits = f.grey ? 8 : 24;
        if (!PictureFits(PictureBytes(f.width, f.height, bits), CurrentMemoryRoom())) {
            failure = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        DibInfo info;
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = f.width;
        info.header.biHeight = -f.height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bits);
        info.header.biCompression = BI_RGB;
        if (f.grey) {  // no allocation here: this runs between library calls
            for (int i = 0; i < kGreyLevels; ++i) {
                const BYTE v = GreyLevel(i);
                info.colours[i] = RGBQUAD{v, v, v, 0};
            }
            info.header.biClrUsed = kGreyLevels;
        }
        void* memory = nullptr;
        bitmap.Reset(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, &memory, nullptr, 0));
        if (!bitmap || !memory) {
            failure = GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
            bitmap.Reset();
            return nullptr;
        }
        width = f.width;
        height = f.height;
        grey = f.grey;
        orientation = f.orientation;
        stride = static_cast<std::ptrdiff_t>(PictureBytes(f.width, 1, bits));
        pixels = static_cast<std::uint8_t*>(memory);
        return pixels;
    }
    ui::UniqueBitmap bitmap;
    std::uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    bool grey = false;
    int orientation = kOrientationAsStored;
    DWORD failure = 0;
};

// A top-down 32-bit DIB section of w x h; bits receives its pixel memory. Null (failure set)
// when the process cannot hold it.
ui::UniqueBitmap MakeDib32(int w, int h, void** bits, DWORD& failure) noexcept {
    if (!PictureFits(PictureBytes(w, h, 32), CurrentMemoryRoom())) {
        failure = ERROR_NOT_ENOUGH_MEMORY;
        return {};
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ui::UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0));
    if (!dib || !*bits) {
        failure = GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
        return {};
    }
    return dib;
}

ui::UniqueBitmap MakeDib32(int w, int h, void** bits) {
    DWORD failure = 0;
    ui::UniqueBitmap dib = MakeDib32(w, h, bits, failure);
    if (!dib) FailBuilding(failure);
    return dib;
}

// Receives a PNG's rows into a top-down 32-bit DIB section of the picture's size.
class PngDibSink : public PngSink {
public:
    std::uint8_t* Begin(const PngFrame& f, std::ptrdiff_t& stride) noexcept override {
        void* memory = nullptr;
        bitmap = MakeDib32(f.width, f.height, &memory, failure);
        if (!bitmap) return nullptr;
        width = f.width;
        height = f.height;
        stride = static_cast<std::ptrdiff_t>(f.width) * 4;
        return static_cast<std::uint8_t*>(memory);
    }
    ui::UniqueBitmap bitmap;
    int width = 0, height = 0;
    DWORD failure = 0;
};

// The pixel memory of a top-down 32-bit DIB section we made, and its row length in bytes.
const std::uint8_t* Bits32(HBITMAP bitmap, std::ptrdiff_t& stride) {
    DIBSECTION ds{};
    if (GetObjectW(bitmap, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32 || ds.dsBmih.biHeight > 0)
        return nullptr;
    stride = ds.dsBm.bmWidthBytes;
    return static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
}

Picture DecodeBitmap(const std::vector<std::uint8_t>& file);
Picture DecodeJpegFile(const std::vector<std::uint8_t>& file);
Picture DecodePngFile(const std::vector<std::uint8_t>& file);

}  // namespace

std::wstring SystemErrorText(unsigned long code) {
    return L"System Error.  Code: " + std::to_wstring(code) + L".\r\n" + SystemText(code);
}

MemoryRoom CurrentMemoryRoom() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return MemoryRoom{};
    return MemoryRoom{status.ullAvailPageFile, status.ullAvailVirtual};
}


std::vector<std::uint8_t> ReadPictureFile(const std::wstring& path) {
    ui::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD code = GetLastError();
        throw ui::Error(ui::FormatMessageText(L"Cannot open file \"%s\". ", path) + SystemText(code));
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) throw ui::Error(kReadError);
    // The whole file is held, like the picture it holds; refuse what cannot be.
    if (!PictureFits(static_cast<std::uint64_t>(size.QuadPart), CurrentMemoryRoom())) FailTooLarge();
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size.QuadPart));
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, want, &got, nullptr)) throw ui::Error(kReadError);
        if (got == 0) break;  // the file shrank while read
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

Picture LoadBitmapPicture(const std::wstring& path) { return DecodeBitmap(ReadPictureFile(path)); }
Picture LoadJpegPicture(const std::wstring& path) { return DecodeJpegFile(ReadPictureFile(path)); }
Picture LoadPngPicture(const std::wstring& path) { return DecodePngFile(ReadPictureFile(path)); }

namespace {

Picture DecodeBitmap(const std::vector<std::uint8_t>& file) {
    const BmpCheck check = CheckBmp(file.data(), file.size());
    switch (check.verdict) {
    case BmpVerdict::Empty: return Picture{};
    case BmpVerdict::NotValid: throw ui::Error(kNotValid);
    case BmpVerdict::ReadError: throw ui::Error(kReadError);
    case BmpVerdict::Picture: break;
    }
    const BmpLayout& l = check.layout;
    const bool rle = l.coding == kBmpRle8 || l.coding == kBmpRle4;
    const bool fields = l.coding == kBmpBitFields;
    const LONG rows = l.height < 0 ? -l.height : l.height;

    // The picture keeps its depth and colour table; codings are undone, bit fields become
    // plain 32-bit colour.
    DibInfo target;
    target.header.biSize = sizeof(BITMAPINFOHEADER);
    target.header.biWidth = l.width;
    target.header.biHeight = l.height;
    target.header.biPlanes = 1;
    target.header.biBitCount = fields ? 32 : l.bitCount;
    target.header.biCompression = BI_RGB;
    SetPalette(target, l.palette);
    if (!PictureFits(PictureBytes(l.width, rows, target.header.biBitCount), CurrentMemoryRoom()))
        FailTooLarge();
    if (!l.bitsComplete) throw ui::Error(kReadError);

    DibInfo source = target;
    source.header.biBitCount = l.bitCount;
    source.header.biCompression = l.coding;
    if (fields) {
        std::memcpy(source.colours, l.masks, sizeof(l.masks));
        source.header.biClrUsed = 0;
    }
    std::vector<std::uint8_t> bits(file.begin() + l.bitsOffset, file.begin() + l.bitsOffset + l.bitsSize);
    if (rle) {
        // Whatever the data does, the decoder meets line ends and then the end of the picture
        // inside our buffer: enough zero pairs to outlast an absolute run, then the end mark.
        bits.insert(bits.end(), 512, 0);
        bits.push_back(0);
        bits.push_back(1);
        source.header.biSizeImage = static_cast<DWORD>(bits.size());
    }

    void* memory = nullptr;
    Picture picture;
    picture.bitmap = MakeDib(target, &memory);
    ui::WindowDC screen(nullptr);
    SetLastError(0);
    if (SetDIBits(screen.Get(), picture.bitmap.Get(), 0, static_cast<UINT>(rows), bits.data(),
                  source.Get(), DIB_RGB_COLORS) == 0)
        FailBuilding(GetLastError());
    picture.width = l.width;
    picture.height = rows;
    return picture;
}

// The decoded rows turned as the camera held the picture, into a bitmap of the turned size and
// the same depth and colours.
Picture TurnUpright(const DibSink& decoded) {
    const unsigned bits = decoded.grey ? 8 : 24;
    const PixelSize size = OrientedSize(decoded.width, decoded.height, decoded.orientation);
    if (!PictureFits(PictureBytes(size.width, size.height, bits), CurrentMemoryRoom())) FailTooLarge();
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = size.width;
    info.header.biHeight = -size.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    if (decoded.grey) {
        for (int i = 0; i < kGreyLevels; ++i) {
            const BYTE v = GreyLevel(i);
            info.colours[i] = RGBQUAD{v, v, v, 0};
        }
        info.header.biClrUsed = kGreyLevels;
    }
    void* memory = nullptr;
    Picture picture;
    picture.bitmap = MakeDib(info, &memory);
    OrientPixels(decoded.pixels, decoded.width, decoded.height,
                 static_cast<std::ptrdiff_t>(PictureBytes(decoded.width, 1, bits)), decoded.grey ? 1 : 3,
                 decoded.orientation, static_cast<std::uint8_t*>(memory),
                 static_cast<std::ptrdiff_t>(PictureBytes(size.width, 1, bits)));
    picture.width = size.width;
    picture.height = size.height;
    return picture;
}

Picture DecodeJpegFile(const std::vector<std::uint8_t>& file) {
    DibSink sink;
    // The library's own buffers (a progressive file's coefficients) get what the picture left:
    // past that it stops with its error instead of taking the machine's memory.
    const MemoryRoom room = CurrentMemoryRoom();
    const std::uint64_t spare = std::min(room.commit, room.address) / 2;
    const std::size_t libraryMemory = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(spare, 64ull << 20), LONG_MAX));
    const JpegResult r = DecodeJpeg(file.data(), file.size(), sink, libraryMemory);
    if (r.status == JpegStatus::Rejected)
        throw ui::Error(L"JPEG error #" + std::to_wstring(r.messageCode));
    if (r.status == JpegStatus::Refused) FailBuilding(sink.failure);
    GdiFlush();  // the library wrote straight into the section's memory
    if (sink.orientation != kOrientationAsStored)
        return TurnUpright(sink);
    Picture picture;
    picture.bitmap = std::move(sink.bitmap);
    picture.width = sink.width;
    picture.height = sink.height;
    return picture;
}

Picture DecodePngFile(const std::vector<std::uint8_t>& file) {
    PngDibSink sink;
    const PngResult r = DecodePng(file.data(), file.size(), sink);
    if (r.status == PngStatus::Rejected) {
        const std::wstring reason(r.reason.begin(), r.reason.end());  // the decoder's words are ASCII
        throw ui::Error(ui::Text(resources::TextId::PngError, {reason}));
    }
    if (r.status == PngStatus::Refused) FailBuilding(sink.failure);
    GdiFlush();
    Picture picture;
    picture.bitmap = std::move(sink.bitmap);
    picture.width = sink.width;
    picture.height = sink.height;
    picture.transparent = r.transparent;
    return picture;
}

const DrawnPicture* FindDrawn(const Picture& picture, int width, int height, bool smooth) {
    for (const DrawnPicture& d : picture.drawn)
        if (d.width == width && d.height == height && d.smooth == smooth) return &d;
    return nullptr;
}

// Whether a picture drawn at this size is scaled by us rather than by the system's stretch.
bool ScaledByUs(const Picture& picture, const PictureRect& where, bool smooth) {
    const bool own = where.width == picture.width && where.height == picture.height;
    return where.draw && picture.bitmap && !own && where.width > 0 && where.height > 0 &&
           (smooth || picture.transparent);
}

}  // namespace

Picture DecodePicture(const std::vector<std::uint8_t>& bytes, PictureKind kind) {
    switch (KindOfContent(bytes.data(), bytes.size(), kind)) {
    case PictureKind::Bitmap: return DecodeBitmap(bytes);
    case PictureKind::Png: return DecodePngFile(bytes);
    default: return DecodeJpegFile(bytes);
    }
}

Picture LoadPicture(const std::wstring& path, PictureKind kind) { return DecodePicture(ReadPictureFile(path), kind); }

void PrepareDrawing(Picture& picture, const PictureRect& where, bool smooth) {
    // The exact copy of a transparent picture is scaled here too: its pixels are blended.
    if (!ScaledByUs(picture, where, smooth)) return;
    if (FindDrawn(picture, where.width, where.height, smooth)) return;
    // The picture as 32-bit pixels: its own when it is a 32-bit section, else a copy.
    std::ptrdiff_t stride = 0;
    const std::uint8_t* source = Bits32(picture.bitmap.Get(), stride);
    std::vector<std::uint8_t> copy;
    if (!source) {
        const std::uint64_t bytes = PictureBytes(picture.width, picture.height, 32);
        if (!PictureFits(bytes, CurrentMemoryRoom())) FailTooLarge();
        copy.resize(static_cast<std::size_t>(bytes));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ui::MemoryDC reference(nullptr);
        if (GetDIBits(reference.Get(), picture.bitmap.Get(), 0, static_cast<UINT>(picture.height), copy.data(),
                      &info, DIB_RGB_COLORS) == 0)
            FailBuilding(GetLastError());
        for (std::size_t i = 3; i < copy.size(); i += 4) copy[i] = 255;  // opaque
        source = copy.data();
        stride = static_cast<std::ptrdiff_t>(picture.width) * 4;
    }
    DrawnPicture drawn;
    void* memory = nullptr;
    drawn.bitmap = MakeDib32(where.width, where.height, &memory);
    drawn.width = where.width;
    drawn.height = where.height;
    drawn.smooth = smooth;
    auto* target = static_cast<std::uint8_t*>(memory);
    if (smooth)
        ScaleSmooth(source, picture.width, picture.height, stride, target, where.width, where.height, where.width * 4);
    else
        ScaleNearest(source, picture.width, picture.height, stride, target, where.width, where.height, where.width * 4);
    // One size per monitor of its own size is kept; more than a few is a change of screens.
    constexpr std::size_t kSizesKept = 4;
    if (picture.drawn.size() >= kSizesKept) picture.drawn.erase(picture.drawn.begin());
    picture.drawn.push_back(std::move(drawn));
}

void DrawPicture(HDC canvas, const Picture& picture, const PictureRect& where, bool smooth, const Rect& clip,
                 const Beneath& beneath) {
    if (!where.draw || !picture.bitmap) return;
    const DrawnPicture* drawn =
        ScaledByUs(picture, where, smooth) ? FindDrawn(picture, where.width, where.height, smooth) : nullptr;
    HBITMAP bitmap = drawn ? drawn->bitmap.Get() : picture.bitmap.Get();
    const bool oneToOne = drawn || (where.width == picture.width && where.height == picture.height);
    std::ptrdiff_t stride = 0;
    const std::uint8_t* pixels = picture.transparent && oneToOne && beneath.dc ? Bits32(bitmap, stride) : nullptr;
    if (pixels) {
        // Laid over what lies beneath: the part within the clip, blended in a copy of it.
        const Rect visible{std::max(where.left, clip.left), std::max(where.top, clip.top),
                           std::min(where.left + where.width, clip.right), std::min(where.top + where.height, clip.bottom)};
        if (visible.Empty()) return;
        void* memory = nullptr;
        ui::UniqueBitmap mixed = MakeDib32(visible.Width(), visible.Height(), &memory);
        ui::MemoryDC mixer(canvas);
        if (!mixer) throw ui::Error(L"Out of system resources");
        ui::SelectObjectScope select(mixer.Get(), mixed.Get());
        BitBlt(mixer.Get(), 0, 0, visible.Width(), visible.Height(), beneath.dc, visible.left + beneath.dx,
               visible.top + beneath.dy, SRCCOPY);
        GdiFlush();
        BlendOver(pixels + stride * (visible.top - where.top) + 4 * static_cast<std::ptrdiff_t>(visible.left - where.left),
                  stride, static_cast<std::uint8_t*>(memory), static_cast<std::ptrdiff_t>(visible.Width()) * 4,
                  visible.Width(), visible.Height());
        BitBlt(canvas, visible.left, visible.top, visible.Width(), visible.Height(), mixer.Get(), 0, 0, SRCCOPY);
        return;
    }
    ui::MemoryDC source(canvas);
    if (!source) throw ui::Error(L"Out of system resources");
    ui::SelectObjectScope select(source.Get(), bitmap);
    if (oneToOne)
        BitBlt(canvas, where.left, where.top, where.width, where.height, source.Get(), 0, 0, SRCCOPY);
    else
        StretchBlt(canvas, where.left, where.top, where.width, where.height, source.Get(), 0, 0,
                   picture.width, picture.height, SRCCOPY);
}

}  // namespace engine
