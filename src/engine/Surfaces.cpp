#include "Surfaces.h"

#include "../core/ui/ErrorText.h"
#include "../core/engine/DisplayTraits.h"
#include "../core/engine/FrameGeometry.h"

#include <algorithm>

namespace engine {

void CopyPixels(HDC to, int tx, int ty, HDC from, int fx, int fy, int w, int h, bool bands) {
    const int rows = BandRows(w, h, 4, bands ? kScreenBandBytes : 0);
    for (int done = 0; done < h; done += rows) {
        const int n = std::min(rows, h - done);
        BitBlt(to, tx, ty + done, w, n, from, fx, fy + done, SRCCOPY);
    }
}

void SavedPixels::Save(HDC screen, const Rect& r, bool bands) {
    held_ = {};
    if (r.Empty()) return;
    CopyPixels(copy_.Handle(), 0, 0, screen, r.left, r.top, r.Width(), r.Height(), bands);
    held_ = r;
}

void SavedPixels::Restore(HDC screen, bool bands) {
    if (held_.Empty()) return;
    const Rect r = held_;
    held_ = {};
    CopyPixels(screen, r.left, r.top, copy_.Handle(), 0, 0, r.Width(), r.Height(), bands);
}

void AwaitDisplay(HDC screen, POINT at, DisplayChange change) {
    GdiFlush();
    // Reading a pixel back is a round trip: what was queued before it has gone out. Showing or
    // hiding a window needs more: look at the queue (nothing is taken from it) so the mapping
    // goes out, make the round trip, after which the exposures it caused have been sent, then
    // look twice more: once to handle them (a shown window's picture, or our own windows beneath
    // a hidden one painting what it covered), once more for the drivers that send the picture
    // only on the next look. After a hide, a last round trip: the hold ends only once the screen
    // is back. After a show the hold counts from the picture going out, as the outside watch of
    // the timing bench measures it closest.
    // Asking where the mouse is would not do for the round trip: while the mouse moves, the
    // answer comes without asking the display.
    const bool windows = change != DisplayChange::Drawn;
    if (windows) MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    GetPixel(screen, at.x, at.y);
    if (windows) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    }
    if (change == DisplayChange::Hidden) GetPixel(screen, at.x, at.y);
}

std::optional<std::int64_t> SeenAt(HDC screen, const ScreenLook& look, FrameClock& clock) {
    GdiFlush();
    for (int n = 0; n < 20; ++n) {
        const std::int64_t began = clock.Now();
        const COLORREF c = GetPixel(screen, look.at.x, look.at.y);
        if (look.after == CLR_INVALID ? c != look.before : c == look.after) return began;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, n < 3 ? 0 : 1, QS_ALLINPUT);
    }
    return std::nullopt;
}

ScreenSurface::ScreenSurface() {
    if (!dc_) throw ui::Error(resources::MessageId::OutOfSystemResources);
}

ScreenSurface::~ScreenSurface() {
    if (original_) SelectObject(dc_.Get(), original_);
}

void ScreenSurface::SetFont(const LOGFONTW& lf) {
    ui::UniqueFont font(CreateFontIndirectW(&lf));
    if (!font) throw ui::Error(resources::MessageId::OutOfSystemResources);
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
    if (!dc_) throw ui::Error(resources::MessageId::OutOfSystemResources);
    bitmap_.Reset(CreateCompatibleBitmap(screen, width, height));
    if (!bitmap_) throw ui::Error(resources::MessageId::OutOfSystemResources);
    original_ = SelectObject(dc_.Get(), bitmap_.Get());
    PatBlt(dc_.Get(), 0, 0, width, height, WHITENESS);
}

OffscreenPicture::~OffscreenPicture() {
    if (original_) SelectObject(dc_.Get(), original_);
}

}  // namespace engine
