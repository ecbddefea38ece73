// The drawing surfaces of flashing: the whole screen and the off-screen pictures.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "../core/engine/TextPlacement.h"
#include "FrameClock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A drawing surface on the device context of the whole screen, with its current font.
class ScreenSurface {
public:
    ScreenSurface();
    ScreenSurface(const ScreenSurface&) = delete;
    ScreenSurface& operator=(const ScreenSurface&) = delete;
    ~ScreenSurface();

    HDC Handle() const { return dc_.Get(); }
    // Selects a font made from lf; the previous one is freed.
    void SetFont(const LOGFONTW& lf);
    SIZE Measure(const std::wstring& text) const;

private:
    ui::WindowDC dc_{nullptr, ui::DcArea::WholeWindow};
    ui::UniqueFont font_;
    HGDIOBJ original_ = nullptr;  // the DC's own font, put back before ours is freed
};

// A bitmap in the screen's pixel format with a drawing surface of its own; white when made.
class OffscreenPicture {
public:
    OffscreenPicture(HDC screen, int width, int height);
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;
    ~OffscreenPicture();

    HDC Handle() const { return dc_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    ui::MemoryDC dc_;
    ui::UniqueBitmap bitmap_;
    HGDIOBJ original_ = nullptr;
    int width_, height_;
};

// The screen pixels under one frame while it is up: a copy that knows what it holds, so putting
// them back needs nothing but the copy (nothing when the save never happened or came to nothing).
class SavedPixels {
public:
    SavedPixels(HDC screen, int width, int height) : copy_(screen, width, height) {}

    bool Fits(const Rect& r) const { return copy_.Width() >= r.Width() && copy_.Height() >= r.Height(); }
    int Width() const { return copy_.Width(); }
    int Height() const { return copy_.Height(); }
    // The copy, whose (0, 0) is the top left of what the last Save took.
    HDC Handle() const { return copy_.Handle(); }
    // Saves r of the screen, which must fit; in bands when `bands`.
    void Save(HDC screen, const Rect& r, bool bands);
    // Paints back what the last Save took, once.
    void Restore(HDC screen, bool bands);

private:
    OffscreenPicture copy_;
    Rect held_;  // empty while nothing is held
};

// What has just changed on the screen, for AwaitDisplay.
enum class DisplayChange {
    Drawn,   // drawn on the screen itself
    Shown,   // windows shown over it
    Hidden,  // windows taken away from over it
};

// Returns once a change of the screen at `at` has gone out to the display. Some display drivers
// keep drawing requests queued until something waits on them, and show a window's picture, or
// what a hidden window covered, only after an exposure that comes back from the display later.
void AwaitDisplay(HDC screen, POINT at, DisplayChange change);

// A change of the screen as one point of it shows it: the colour there until the change, and
// after it (CLR_INVALID: whatever differs, as when the screen is put back). Not to be looked
// for when `before` is CLR_INVALID or the same as `after`: the change does not show there.
struct ScreenLook {
    POINT at{};
    COLORREF before = CLR_INVALID;
    COLORREF after = CLR_INVALID;
    bool Lookable() const { return before != CLR_INVALID && before != after; }
};

// When a change of the screen was first seen at its point: looks there at once, then again after
// handling what the display sends between looks (which lets out what it keeps queued), a few
// times at once and then a millisecond apart, 20 looks in all. Returns the clock's time as the
// look that saw it began, which the change had reached the screen by; none when no look saw it.
std::optional<std::int64_t> SeenAt(HDC screen, const ScreenLook& look, FrameClock& clock);

// Copies a w x h rectangle from one surface to another, unscaled; in bands of kScreenBandBytes
// when `bands`, for a display whose driver buffers each call whole (DisplayTraits); elsewhere a
// rectangle is copied in one pass, so in one call.
void CopyPixels(HDC to, int tx, int ty, HDC from, int fx, int fy, int w, int h, bool bands);

// Keeps drawing on a surface inside a rectangle for a scope: a frame never reaches pixels that
// its restore does not paint back.
class ClipScope {
public:
    ClipScope(HDC dc, const Rect& r) : dc_(dc) { IntersectClipRect(dc, r.left, r.top, r.right, r.bottom); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope() { SelectClipRgn(dc_, nullptr); }

private:
    HDC dc_;
};

}  // namespace engine
