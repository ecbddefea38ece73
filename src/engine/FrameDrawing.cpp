#include "FrameDrawing.h"

#include "../ui/Error.h"
#include "../core/engine/PixelResize.h"
#include "../core/engine/Pixels.h"
#include "BitmapSection.h"
#include "Surfaces.h"

#include <algorithm>

namespace engine {

namespace {

// The most characters one drawing call is given: a display driver has been seen to end the
// process on a call of a little above 21,800.
constexpr std::size_t kMostCharsPerCall = 4096;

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
        SectionHeader info = HeaderOf(Layout32(BitmapWidth(picture), BitmapHeight(picture)));
        ui::MemoryDC reference(nullptr);
        if (GetDIBits(reference.Get(), picture.bitmap.Get(), 0, static_cast<UINT>(BitmapHeight(picture)), copy.data(),
                      info.Get(), DIB_RGB_COLORS) == 0)
            FailBuilding(GetLastError());
        for (std::size_t i = 3; i < copy.size(); i += 4) copy[i] = 255;  // opaque
        source = copy.data();
        stride = static_cast<std::ptrdiff_t>(BitmapWidth(picture)) * 4;
    }
    DrawnPicture drawn;
    void* memory = nullptr;
    drawn.bitmap = MakeSection(Layout32(where.width, where.height), &memory);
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
        ui::UniqueBitmap mixed = MakeSection(Layout32(visible.Width(), visible.Height()), &memory);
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
    ui::UniqueBitmap under = MakeSection(Layout32(w, h), &underBits);
    ui::UniqueBitmap mixed = MakeSection(Layout32(w, h), &mixedBits);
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

// Draws only the characters whose cells reach the clip: placement and fitting use the whole
// line, but no line is handed to the system whole, since a very long one ends the process
// inside the display driver, and no more than a screen's width of it shows anyway.
void DrawTextLine(HDC dc, const std::wstring& text, int x, int y, const Rect& clip, std::vector<int>& ends) {
    const int length = static_cast<int>(text.size());
    ends.resize(text.size());
    SIZE whole{};
    if (!GetTextExtentExPointW(dc, text.c_str(), length, 0, nullptr, ends.data(), &whole)) {
        ends.clear();
        TextOutW(dc, x, y, text.c_str(), std::min(length, static_cast<int>(kMostCharsPerCall)));
        return;
    }
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // A glyph's ink stays within about a cell of its own cell.
    const int margin = std::max(metrics.tmHeight, metrics.tmMaxCharWidth);
    CharRange range = VisibleChars(x, ends, clip.left, clip.right, margin);
    // A character beyond the first plane is two units: no call starts or ends between them.
    auto splitsPair = [&](std::size_t at) {
        return at > 0 && at < text.size() && IS_HIGH_SURROGATE(text[at - 1]) && IS_LOW_SURROGATE(text[at]);
    };
    if (range.count && splitsPair(range.first)) --range.first, ++range.count;
    if (range.count && splitsPair(range.first + range.count)) ++range.count;
    for (std::size_t done = 0; done < range.count;) {
        const std::size_t first = range.first + done;
        std::size_t count = std::min(kMostCharsPerCall, range.count - done);
        if (splitsPair(first + count)) --count;
        TextOutW(dc, CharStart(x, ends, first), y, text.c_str() + first, static_cast<int>(count));
        done += count;
    }
}

void DrawTextAt(HDC dc, const std::wstring& text, const LOGFONTW& font, int x, int y, COLORREF color, COLORREF back,
                bool opaque, const Rect& clip, std::vector<int>& ends) {
    ui::UniqueFont made(CreateFontIndirectW(&font));
    if (!made) throw ui::Error(resources::MessageId::OutOfSystemResources);
    ui::SelectObjectScope select(dc, made.Get());
    SetTextColor(dc, color);
    SetBkColor(dc, back);
    SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    DrawTextLine(dc, text, x, y, clip, ends);
}

}  // namespace engine
