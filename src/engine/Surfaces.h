// The drawing surfaces of flashing: the whole screen and the off-screen pictures.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "TextPlacement.h"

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

// Copies a w x h rectangle from one surface to another, unscaled; in bands when `bands` (see
// the reason where it is defined).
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
