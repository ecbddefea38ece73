#include "PictureLoad.h"

#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../core/engine/BmpHeader.h"
#include "../core/engine/ExifOrientation.h"
#include "../core/engine/JpegDecode.h"
#include "../core/engine/PixelResize.h"
#include "../core/engine/Pixels.h"
#include "../core/engine/PngDecode.h"
#include "Surfaces.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace engine {

namespace {

constexpr auto kNotValid = resources::MessageId::BitmapNotValid;
constexpr auto kReadError = resources::MessageId::StreamReadError;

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

// A top-down DIB section for width x height rows of a JPEG's output; memory receives its pixels.
// Refuses (failure set) what the process cannot hold. No allocation but the section's: this runs
// between library calls.
ui::UniqueBitmap JpegDib(int width, int height, bool grey, void** memory, DWORD& failure) noexcept {
    const unsigned bits = grey ? 8 : 24;
    if (!PictureFits(PictureBytes(width, height, bits), CurrentMemoryRoom())) {
        failure = ERROR_NOT_ENOUGH_MEMORY;
        return {};
    }
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    if (grey) {
        for (int i = 0; i < kGreyLevels; ++i) {
            const BYTE v = GreyLevel(i);
            info.colours[i] = RGBQUAD{v, v, v, 0};
        }
        info.header.biClrUsed = kGreyLevels;
    }
    ui::UniqueBitmap bitmap(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, memory, nullptr, 0));
    if (!bitmap || !*memory) {
        failure = GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
        return {};
    }
    return bitmap;
}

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

// The pixel memory of a 32-bit DIB section made by MakeDib32, and its row length in bytes. Only
// for those: the section's header as read back does not tell a top-down one from a bottom-up one
// (some give the height without its sign), so a section of another maker could be upside down.
const std::uint8_t* Bits32(HBITMAP bitmap, std::ptrdiff_t& stride) {
    DIBSECTION ds{};
    if (GetObjectW(bitmap, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return nullptr;
    stride = ds.dsBm.bmWidthBytes;
    return static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
}

// Receives the decoded rows: straight into the DIB section of the size drawn, or, when the
// library's scale leaves the rows larger than that, into a buffer of the scale's size that is
// scaled the rest of the way into the section afterwards.
class DibSink : public JpegSink {
public:
    explicit DibSink(const std::atomic<bool>* cancel) : cancel_(cancel) {}

    std::uint8_t* Begin(const JpegFrame& f, std::ptrdiff_t& stride) noexcept override {
        grey_ = f.grey;
        full = {f.fullWidth, f.fullHeight};
        orientation = f.orientation;
        rows_ = {nullptr, static_cast<std::ptrdiff_t>(PictureBytes(f.width, 1, f.grey ? 8 : 24)), f.width, f.height};
        stride = rows_.stride;
        const bool reduce = target.width < f.width || target.height < f.height;
        if (!reduce) {
            void* memory = nullptr;
            bitmap = JpegDib(f.width, f.height, f.grey, &memory, failure);
            if (!bitmap) return nullptr;
            size = {f.width, f.height};
            return static_cast<std::uint8_t*>(memory);
        }
        const std::uint64_t bytes = PictureBytes(f.width, f.height, f.grey ? 8 : 24);
        if (!PictureFits(bytes + PictureBytes(target.width, target.height, f.grey ? 8 : 24), CurrentMemoryRoom())) {
            failure = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        scaled_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
        if (!scaled_) {
            failure = ERROR_NOT_ENOUGH_MEMORY;
            return nullptr;
        }
        rows_.top = scaled_.get();
        return rows_.top;
    }
    bool Cancelled() const noexcept override { return cancel_ && cancel_->load(std::memory_order_relaxed); }

    // After the decode: the rows scaled the rest of the way into the section, when they were
    // decoded into the buffer.
    void Finish() {
        if (!scaled_) return;
        if (smooth) return FinishSmooth();
        void* memory = nullptr;
        bitmap = JpegDib(target.width, target.height, grey_, &memory, failure);
        if (!bitmap) FailBuilding(failure);
        const PixelRows to{static_cast<std::uint8_t*>(memory),
                           static_cast<std::ptrdiff_t>(PictureBytes(target.width, 1, grey_ ? 8 : 24)), target.width,
                           target.height};
        ResizePixels(rows_, to, grey_ ? 1 : 3);
        size = target;
        scaled_.reset();
    }

    // The same step averaged: the rows as 32-bit colour, scaled smoothly into a 32-bit section.
    void FinishSmooth() {
        const std::uint64_t bytes = PictureBytes(rows_.width, rows_.height, 32);
        if (!PictureFits(bytes, CurrentMemoryRoom())) FailTooLarge();
        std::vector<std::uint8_t> wide(static_cast<std::size_t>(bytes));
        for (int y = 0; y < rows_.height; ++y) {
            const std::uint8_t* s = rows_.top + rows_.stride * y;
            std::uint8_t* d = wide.data() + static_cast<std::size_t>(y) * rows_.width * 4;
            for (int x = 0; x < rows_.width; ++x, d += 4) {
                if (grey_) d[0] = d[1] = d[2] = GreyLevel(s[x]);
                else d[0] = s[3 * x], d[1] = s[3 * x + 1], d[2] = s[3 * x + 2];
                d[3] = 255;
            }
        }
        scaled_.reset();
        void* memory = nullptr;
        bitmap = MakeDib32(target.width, target.height, &memory);
        ScaleSmooth(wide.data(), rows_.width, rows_.height, static_cast<std::ptrdiff_t>(rows_.width) * 4,
                    static_cast<std::uint8_t*>(memory), target.width, target.height,
                    static_cast<std::ptrdiff_t>(target.width) * 4);
        size = target;
        grey_ = false;
    }
    bool Grey() const { return grey_; }

    PixelSize target;  // the size drawn; rows larger than this are scaled down to it
    bool smooth = false;  // that step averages rather than takes the nearest pixel
    ui::UniqueBitmap bitmap;
    PixelSize full, size;
    int orientation = kOrientationAsStored;
    DWORD failure = 0;

private:
    const std::atomic<bool>* cancel_;
    bool grey_ = false;
    PixelRows rows_;
    std::unique_ptr<std::uint8_t[]> scaled_;
};

Picture DecodeBitmapPicture(const std::vector<std::uint8_t>& file);
Picture DecodePngFile(const std::vector<std::uint8_t>& file);
Picture DecodeJpegPicture(const std::vector<std::uint8_t>& file, const PictureDrawing* drawing,
                          const std::atomic<bool>* cancel);

}  // namespace

std::wstring SystemErrorText(unsigned long code) {
    return resources::Format(resources::Message(resources::MessageId::SystemError),
                             {std::to_wstring(code), SystemText(code)});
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
        throw ui::Error(resources::Format(resources::Message(resources::MessageId::CannotOpenFile),
                                          {path, SystemText(code)}));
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

Picture LoadBitmapPicture(const std::wstring& path) { return DecodeBitmapPicture(ReadPictureFile(path)); }
Picture LoadPngPicture(const std::wstring& path) { return DecodePngFile(ReadPictureFile(path)); }

namespace {

Picture DecodeBitmapPicture(const std::vector<std::uint8_t>& file) {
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
    // A memory DC, not the screen's: pictures are decoded off the window thread too.
    ui::MemoryDC reference(nullptr);
    SetLastError(0);
    if (SetDIBits(reference.Get(), picture.bitmap.Get(), 0, static_cast<UINT>(rows), bits.data(),
                  source.Get(), DIB_RGB_COLORS) == 0)
        FailBuilding(GetLastError());
    picture.width = picture.pixelWidth = l.width;
    picture.height = picture.pixelHeight = rows;
    return picture;
}

// A decoded picture turned as the camera held it: a bitmap of the turned size and the same depth
// and colours; its sizes turned too.
Picture TurnUpright(Picture stored, bool grey, int orientation) {
    if (orientation == kOrientationAsStored || !stored.bitmap) return stored;
    DIBSECTION ds{};
    if (GetObjectW(stored.bitmap.Get(), sizeof(ds), &ds) != sizeof(ds)) FailBuilding(GetLastError());
    const unsigned bits = ds.dsBm.bmBitsPixel;
    const int w = stored.pixelWidth, h = stored.pixelHeight;
    const PixelSize size = OrientedSize(w, h, orientation);
    if (!PictureFits(PictureBytes(size.width, size.height, bits), CurrentMemoryRoom())) FailTooLarge();
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = size.width;
    info.header.biHeight = -size.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    if (grey && bits == 8) {
        for (int i = 0; i < kGreyLevels; ++i) {
            const BYTE v = GreyLevel(i);
            info.colours[i] = RGBQUAD{v, v, v, 0};
        }
        info.header.biClrUsed = kGreyLevels;
    }
    void* memory = nullptr;
    Picture picture;
    picture.bitmap = MakeDib(info, &memory);
    OrientPixels(static_cast<const std::uint8_t*>(ds.dsBm.bmBits), w, h, ds.dsBm.bmWidthBytes, static_cast<int>(bits / 8),
                 orientation, static_cast<std::uint8_t*>(memory),
                 static_cast<std::ptrdiff_t>(PictureBytes(size.width, 1, bits)));
    const PixelSize full = OrientedSize(stored.width, stored.height, orientation);
    picture.width = full.width;
    picture.height = full.height;
    picture.pixelWidth = size.width;
    picture.pixelHeight = size.height;
    return picture;
}

Picture DecodeJpegPicture(const std::vector<std::uint8_t>& file, const PictureDrawing* drawing,
                          const std::atomic<bool>* cancel) {
    DibSink sink(cancel);
    int scale = 8;
    int width = 0, height = 0, orientation = kOrientationAsStored;
    if (drawing && JpegSize(file.data(), file.size(), width, height, &orientation)) {
        // Placed and sized upright; decoded as stored, then turned.
        const PixelSize upright = OrientedSize(width, height, orientation);
        const PixelSize drawn = drawing->SizeFor(upright.width, upright.height);
        sink.target = OrientedSize(drawn.width, drawn.height, orientation);
        sink.smooth = drawing->smooth;
        scale = JpegScaleFor(width, height, sink.target.width, sink.target.height);
    } else {
        sink.target = {INT_MAX, INT_MAX};  // whole
    }
    // The library's own buffers (a progressive file's coefficients) get what the picture left:
    // past that it stops with its error instead of taking the machine's memory.
    const MemoryRoom room = CurrentMemoryRoom();
    const std::uint64_t spare = std::min(room.commit, room.address) / 2;
    const std::size_t libraryMemory = static_cast<std::size_t>(
        std::min<std::uint64_t>(std::max<std::uint64_t>(spare, 64ull << 20), LONG_MAX));
    const JpegResult r = DecodeJpeg(file.data(), file.size(), sink, libraryMemory, scale);
    if (r.status == JpegStatus::Rejected)
        throw ui::Error(resources::Format(resources::Message(resources::MessageId::JpegError),
                                          {r.messageCode}));
    if (r.status == JpegStatus::Refused) FailBuilding(sink.failure);
    sink.Finish();
    GdiFlush();  // the section's memory was written straight
    Picture picture;
    picture.bitmap = std::move(sink.bitmap);
    picture.width = sink.full.width;
    picture.height = sink.full.height;
    picture.pixelWidth = sink.size.width;
    picture.pixelHeight = sink.size.height;
    return TurnUpright(std::move(picture), sink.Grey(), sink.orientation);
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
    picture.width = picture.pixelWidth = sink.width;
    picture.height = picture.pixelHeight = sink.height;
    picture.transparent = r.transparent;
    return picture;
}

}  // namespace

Picture LoadJpegPicture(const std::wstring& path) { return DecodeJpegPicture(ReadPictureFile(path), nullptr, nullptr); }

Picture DecodePicture(const std::vector<std::uint8_t>& bytes, PictureKind kind, const PictureDrawing* drawing,
                      const std::atomic<bool>* cancel) {
    switch (KindOfContent(bytes.data(), bytes.size(), kind)) {
    case PictureKind::Bitmap: return DecodeBitmapPicture(bytes);
    case PictureKind::Png: return DecodePngFile(bytes);
    default: return DecodeJpegPicture(bytes, drawing, cancel);
    }
}

Picture LoadPicture(const std::wstring& path, PictureKind kind, const PictureDrawing* drawing) {
    return DecodePicture(ReadPictureFile(path), kind, drawing);
}

namespace {

// The bitmap's own size: the picture's, or less when it was decoded for a reduced drawing.
int BitmapWidth(const Picture& p) { return p.pixelWidth ? p.pixelWidth : p.width; }
int BitmapHeight(const Picture& p) { return p.pixelHeight ? p.pixelHeight : p.height; }

const DrawnPicture* FindDrawn(const Picture& picture, int width, int height, bool smooth) {
    for (const DrawnPicture& d : picture.drawn)
        if (d.width == width && d.height == height && d.smooth == smooth) return &d;
    return nullptr;
}

// Whether a picture drawn at this size is scaled by us rather than by the system's stretch.
bool ScaledByUs(const Picture& picture, const PictureRect& where, bool smooth) {
    const bool own = where.width == BitmapWidth(picture) && where.height == BitmapHeight(picture);
    return where.draw && picture.bitmap && !own && where.width > 0 && where.height > 0 &&
           (smooth || picture.transparent);
}

}  // namespace

void PrepareDrawing(Picture& picture, const PictureRect& where, bool smooth) {
    // The exact copy of a transparent picture is scaled here too: its pixels are blended.
    if (!ScaledByUs(picture, where, smooth)) return;
    if (FindDrawn(picture, where.width, where.height, smooth)) return;
    // The picture as 32-bit pixels: its own when it is a transparent one (the PNG decoder's
    // section), else a copy.
    std::ptrdiff_t stride = 0;
    const std::uint8_t* source = picture.transparent ? Bits32(picture.bitmap.Get(), stride) : nullptr;
    std::vector<std::uint8_t> copy;
    if (!source) {
        const std::uint64_t bytes = PictureBytes(BitmapWidth(picture), BitmapHeight(picture), 32);
        if (!PictureFits(bytes, CurrentMemoryRoom())) FailTooLarge();
        copy.resize(static_cast<std::size_t>(bytes));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = BitmapWidth(picture);
        info.bmiHeader.biHeight = -BitmapHeight(picture);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        ui::MemoryDC reference(nullptr);
        if (GetDIBits(reference.Get(), picture.bitmap.Get(), 0, static_cast<UINT>(BitmapHeight(picture)), copy.data(),
                      &info, DIB_RGB_COLORS) == 0)
            FailBuilding(GetLastError());
        for (std::size_t i = 3; i < copy.size(); i += 4) copy[i] = 255;  // opaque
        source = copy.data();
        stride = static_cast<std::ptrdiff_t>(BitmapWidth(picture)) * 4;
    }
    DrawnPicture drawn;
    void* memory = nullptr;
    drawn.bitmap = MakeDib32(where.width, where.height, &memory);
    drawn.width = where.width;
    drawn.height = where.height;
    drawn.smooth = smooth;
    auto* target = static_cast<std::uint8_t*>(memory);
    if (smooth)
        ScaleSmooth(source, BitmapWidth(picture), BitmapHeight(picture), stride, target, where.width, where.height, where.width * 4);
    else
        ScaleNearest(source, BitmapWidth(picture), BitmapHeight(picture), stride, target, where.width, where.height, where.width * 4);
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
    const bool oneToOne = drawn || (where.width == BitmapWidth(picture) && where.height == BitmapHeight(picture));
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
        if (!mixer) throw ui::Error(resources::MessageId::OutOfSystemResources);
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
    if (!source) throw ui::Error(resources::MessageId::OutOfSystemResources);
    ui::SelectObjectScope select(source.Get(), bitmap);
    if (oneToOne)
        BitBlt(canvas, where.left, where.top, where.width, where.height, source.Get(), 0, 0, SRCCOPY);
    else
        StretchBlt(canvas, where.left, where.top, where.width, where.height, source.Get(), 0, 0,
                   BitmapWidth(picture), BitmapHeight(picture), SRCCOPY);
}

void DrawSeeThrough(HDC canvas, const Rect& target, const Beneath& beneath, int opacity, bool bands,
                    const DrawOnto& draw) {
    if (target.Empty()) return;
    const int w = target.Width(), h = target.Height();
    void* underBits = nullptr;
    void* mixedBits = nullptr;
    ui::UniqueBitmap under = MakeDib32(w, h, &underBits);
    ui::UniqueBitmap mixed = MakeDib32(w, h, &mixedBits);
    ui::MemoryDC underDc(canvas), mixer(canvas);
    if (!underDc || !mixer) throw ui::Error(resources::MessageId::OutOfSystemResources);
    ui::SelectObjectScope selectUnder(underDc.Get(), under.Get());
    ui::SelectObjectScope selectMixed(mixer.Get(), mixed.Get());
    CopyPixels(underDc.Get(), 0, 0, beneath.dc, target.left + beneath.dx, target.top + beneath.dy, w, h, bands);
    BitBlt(mixer.Get(), 0, 0, w, h, underDc.Get(), 0, 0, SRCCOPY);
    draw(mixer.Get(), -target.left, -target.top, Beneath{underDc.Get(), 0, 0});
    GdiFlush();
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(w) * 4;
    FadeOver(static_cast<const std::uint8_t*>(underBits), stride, static_cast<std::uint8_t*>(mixedBits), stride, w, h,
             opacity);
    BitBlt(canvas, target.left, target.top, w, h, mixer.Get(), 0, 0, SRCCOPY);
}

}  // namespace engine
