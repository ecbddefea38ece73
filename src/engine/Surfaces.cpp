#include "Surfaces.h"

#include "../ui/ErrorText.h"
#include "FrameGeometry.h"

#include <algorithm>

namespace engine {

namespace {
// Copies a rectangle between two surfaces, unscaled. Wine's X11 driver reads and writes the
// screen through buffers of the copy's size that it allocates, faults in and frees on every
// call; past a few megabytes that costs more than the copy itself (a whole 1920 x 1080 screen:
// about 50 ms a copy). In bands of at most 1 MB it stays within the cheapest way the benchmark
// finds for each frame's rectangle (bands of 16 KB to 1 MB, or one call). Windows copies a
// rectangle in one pass, so there it stays one call.
constexpr int kWineBandBytes = 1024 * 1024;
}  // namespace

void CopyPixels(HDC to, int tx, int ty, HDC from, int fx, int fy, int w, int h, bool bands) {
    const int rows = BandRows(w, h, 4, bands ? kWineBandBytes : 0);
    for (int done = 0; done < h; done += rows) {
        const int n = std::min(rows, h - done);
        BitBlt(to, tx, ty + done, w, n, from, fx, fy + done, SRCCOPY);
    }
}

ScreenSurface::ScreenSurface() {
    if (!dc_) throw ui::Error(L"Out of system resources");
}

ScreenSurface::~ScreenSurface() {
    if (original_) SelectObject(dc_.Get(), original_);
}

void ScreenSurface::SetFont(const LOGFONTW& lf) {
    ui::UniqueFont font(CreateFontIndirectW(&lf));
    if (!font) throw ui::Error(L"Out of system resources");
    HGDIOBJ previous = SelectObject(dc_.Get(), font.Get());
    if (!original_) original_ = previous;
    font_ = std::move(font);  // the old font is no longer selected, so it can go
}

SIZE ScreenSurface::Measure(const std::wstring& text) const {
    SIZE size{};
    GetTextExtentPoint32W(dc_.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

OffscreenPicture::OffscreenPicture(HDC screen, int width, int height)
    : dc_(screen), width_(width), height_(height) {
    if (!dc_) throw ui::Error(L"Out of system resources");
    bitmap_.Reset(CreateCompatibleBitmap(screen, width, height));
    if (!bitmap_) throw ui::Error(L"Out of system resources");
    original_ = SelectObject(dc_.Get(), bitmap_.Get());
    PatBlt(dc_.Get(), 0, 0, width, height, WHITENESS);
}

OffscreenPicture::~OffscreenPicture() {
    if (original_) SelectObject(dc_.Get(), original_);
}

}  // namespace engine
