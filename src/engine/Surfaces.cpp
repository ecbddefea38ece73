#include "Surfaces.h"

#include "../ui/ErrorText.h"

namespace engine {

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
