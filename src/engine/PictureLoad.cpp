#include "PictureLoad.h"

#include "../ui/Error.h"
#include "BmpHeader.h"
#include "JpegDecode.h"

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
        stride = static_cast<std::ptrdiff_t>(PictureBytes(f.width, 1, bits));
        return static_cast<std::uint8_t*>(memory);
    }
    ui::UniqueBitmap bitmap;
    int width = 0, height = 0;
    DWORD failure = 0;
};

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

Picture LoadBitmapPicture(const std::wstring& path) {
    const std::vector<std::uint8_t> file = ReadPictureFile(path);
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

Picture LoadJpegPicture(const std::wstring& path) {
    const std::vector<std::uint8_t> file = ReadPictureFile(path);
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
    return Picture{std::move(sink.bitmap), sink.width, sink.height};
}

Picture LoadPicture(const std::wstring& path, PictureKind kind) {
    return kind == PictureKind::Bitmap ? LoadBitmapPicture(path) : LoadJpegPicture(path);
}

void DrawPicture(HDC canvas, const Picture& picture, const PictureRect& where) {
    if (!where.draw || !picture.bitmap) return;
    ui::MemoryDC source(canvas);
    if (!source) throw ui::Error(L"Out of system resources");
    ui::SelectObjectScope select(source.Get(), picture.bitmap.Get());
    StretchBlt(canvas, where.left, where.top, where.width, where.height, source.Get(), 0, 0,
               picture.width, picture.height, SRCCOPY);
}

}  // namespace engine
