#include "PictureLoad.h"

#include "../ui/Error.h"
#include "BmpHeader.h"
#include "JpegDecode.h"
#include "PixelResize.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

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

// Receives the decoded rows: straight into the DIB section of the size drawn, or, when the
// library's scale leaves the rows larger than that, into a buffer of the scale's size that is
// scaled the rest of the way into the section afterwards.
class DibSink : public JpegSink {
public:
    explicit DibSink(const std::atomic<bool>* cancel) : cancel_(cancel) {}

    std::uint8_t* Begin(const JpegFrame& f, std::ptrdiff_t& stride) noexcept override {
        grey_ = f.grey;
        full = {f.fullWidth, f.fullHeight};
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

    PixelSize target;  // the size drawn; rows larger than this are scaled down to it
    ui::UniqueBitmap bitmap;
    PixelSize full, size;
    DWORD failure = 0;

private:
    const std::atomic<bool>* cancel_;
    bool grey_ = false;
    PixelRows rows_;
    std::unique_ptr<std::uint8_t[]> scaled_;
};

Picture DecodeBitmapPicture(const std::vector<std::uint8_t>& file);
Picture DecodeJpegPicture(const std::vector<std::uint8_t>& file, const PictureDrawing* drawing,
                          const std::atomic<bool>* cancel);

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

Picture LoadBitmapPicture(const std::wstring& path) { return DecodeBitmapPicture(ReadPictureFile(path)); }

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

Picture DecodeJpegPicture(const std::vector<std::uint8_t>& file, const PictureDrawing* drawing,
                          const std::atomic<bool>* cancel) {
    DibSink sink(cancel);
    int scale = 8;
    int width = 0, height = 0;
    if (drawing && JpegSize(file.data(), file.size(), width, height)) {
        sink.target = drawing->SizeFor(width, height);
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
        throw ui::Error(L"JPEG error #" + std::to_wstring(r.messageCode));
    if (r.status == JpegStatus::Refused) FailBuilding(sink.failure);
    sink.Finish();
    GdiFlush();  // the section's memory was written straight
    return Picture{std::move(sink.bitmap), sink.full.width, sink.full.height, sink.size.width, sink.size.height};
}

}  // namespace

Picture LoadJpegPicture(const std::wstring& path) { return DecodeJpegPicture(ReadPictureFile(path), nullptr, nullptr); }

Picture DecodePicture(const std::vector<std::uint8_t>& bytes, PictureKind kind, const PictureDrawing* drawing,
                      const std::atomic<bool>* cancel) {
    return kind == PictureKind::Bitmap ? DecodeBitmapPicture(bytes) : DecodeJpegPicture(bytes, drawing, cancel);
}

Picture LoadPicture(const std::wstring& path, PictureKind kind, const PictureDrawing* drawing) {
    return DecodePicture(ReadPictureFile(path), kind, drawing);
}

void DrawPicture(HDC canvas, const Picture& picture, const PictureRect& where) {
    if (!where.draw || !picture.bitmap) return;
    ui::MemoryDC source(canvas);
    if (!source) throw ui::Error(L"Out of system resources");
    ui::SelectObjectScope select(source.Get(), picture.bitmap.Get());
    const int pw = picture.pixelWidth ? picture.pixelWidth : picture.width;
    const int ph = picture.pixelHeight ? picture.pixelHeight : picture.height;
    // A bitmap decoded at the size drawn is copied one to one.
    if (pw == where.width && ph == where.height)
        BitBlt(canvas, where.left, where.top, pw, ph, source.Get(), 0, 0, SRCCOPY);
    else
        StretchBlt(canvas, where.left, where.top, where.width, where.height, source.Get(), 0, 0, pw, ph, SRCCOPY);
}

}  // namespace engine
