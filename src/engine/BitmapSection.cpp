/*
 * Turns a pixel layout into a DIB section and system error codes into texts or exceptions.
 * MakeSection first weighs the picture's size against the memory left, then builds the header and
 * asks GDI for the section. The noexcept form reports a failure as a code, and the other form
 * passes that code to FailBuilding, which throws.
 */
#include "BitmapSection.h"

#include "../ui/Error.h"
#include "../core/engine/JpegDecode.h"

namespace engine {

std::wstring SystemText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
    // argument, hence the cast and the LocalFree below. IGNORE_INSERTS leaves marks such as %1 as
    // they are, because no arguments are passed for them.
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

SectionHeader HeaderOf(const PixelLayout& layout) noexcept {
    SectionHeader info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = layout.width;
    // A negative height is how a DIB header says that the first row in memory is the top one.
    info.header.biHeight = layout.bottomUp ? layout.height : -layout.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(layout.bits);
    info.header.biCompression = BI_RGB;
    if (layout.grey) {
        for (int i = 0; i < kGreyLevels; ++i) {
            const BYTE v = GreyLevel(i);
            info.colours[i] = RGBQUAD{v, v, v, 0};
        }
        info.header.biClrUsed = kGreyLevels;
    } else if (layout.palette && layout.colours) {
        for (std::size_t i = 0; i < layout.colours && i < 256; ++i) {
            const std::uint32_t c = layout.palette[i];
            // RGBQUAD starts with blue, so the low byte is blue: 0x112233 gives blue 0x33, green
            // 0x22, red 0x11.
            info.colours[i] = RGBQUAD{static_cast<BYTE>(c), static_cast<BYTE>(c >> 8), static_cast<BYTE>(c >> 16), 0};
        }
        info.header.biClrUsed = static_cast<DWORD>(layout.colours);
    }
    return info;
}

PixelLayout Layout32(int width, int height) noexcept {
    PixelLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = 32;
    return layout;
}

ui::UniqueBitmap MakeSection(const PixelLayout& layout, void** memory, unsigned long& failure) noexcept {
    // On this refusal *memory is left untouched, so callers must test the returned bitmap and not
    // the pointer.
    if (!PictureFits(PictureBytes(layout.width, layout.height, layout.bits), CurrentMemoryRoom())) {
        failure = ERROR_NOT_ENOUGH_MEMORY;
        return {};
    }
    SectionHeader info = HeaderOf(layout);
    // Clears any older error, so a code found after a failure belongs to this call. If the call
    // sets none, too little memory is reported, and failure is therefore nonzero whenever null is
    // returned.
    SetLastError(0);
    ui::UniqueBitmap section(CreateDIBSection(nullptr, info.Get(), DIB_RGB_COLORS, memory, nullptr, 0));
    if (!section || !*memory) {
        failure = GetLastError() ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
        return {};
    }
    return section;
}

ui::UniqueBitmap MakeSection(const PixelLayout& layout, void** memory) {
    unsigned long failure = 0;
    ui::UniqueBitmap section = MakeSection(layout, memory, failure);
    if (!section) FailBuilding(failure);
    return section;
}

const std::uint8_t* Bits32(HBITMAP bitmap, std::ptrdiff_t& stride) {
    DIBSECTION ds{};
    // GetObjectW fills a whole DIBSECTION for a DIB section alone; an ordinary bitmap returns a
    // smaller size and is turned down here. On null, stride is not set. The pixels returned belong
    // to the bitmap and last no longer than it does.
    if (GetObjectW(bitmap, sizeof(ds), &ds) != sizeof(ds) || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits)
        return nullptr;
    stride = ds.dsBm.bmWidthBytes;
    return static_cast<const std::uint8_t*>(ds.dsBm.bmBits);
}

std::wstring SystemErrorText(unsigned long code) {
    return resources::Format(resources::Message(resources::MessageId::SystemError),
                             {std::to_wstring(code), SystemText(code)});
}

void FailBuilding(unsigned long code) {
    if (code == 0) throw ui::Error(resources::MessageId::BitmapNotValid);
    throw ui::Error(SystemErrorText(code));
}

void FailTooLarge() { throw ui::Error(SystemErrorText(ERROR_NOT_ENOUGH_MEMORY)); }

MemoryRoom CurrentMemoryRoom() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status)) return MemoryRoom{};
    return MemoryRoom{status.ullAvailPageFile, status.ullAvailVirtual};
}

}  // namespace engine
