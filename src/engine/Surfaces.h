// The drawing surfaces of flashing: the whole screen and the off-screen pictures.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"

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
    ui::WindowDC dc_{nullptr, true};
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

}  // namespace engine
