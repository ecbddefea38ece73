// The text frame: the chosen font, the text or the file's next line, placed by the text
// position window's choices on each monitor, on the chosen background.
#include "../ui/AnsiText.h"
#include "../ui/Controls.h"
#include "../ui/Error.h"
#include "Flasher.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {
// The frame font at a cell height: face, weight and styles as chosen, the surface's default
// character set and pitch.
LOGFONTW FrameFont(const ui::FontDesc& chosen, int cellHeight) {
    ui::FontDesc desc = chosen;
    desc.height = cellHeight;
    desc.charset = ui::kDefaultCharset;
    return ui::ToLogFont(desc);
}

// How far the selected font's glyphs may reach beyond a text's cell box: the font's own box
// for outline fonts, the overhang of a made-up italic or bold for the others.
InkReach InkReachOf(HDC dc) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    InkReach reach;
    if (const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr); size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<std::uint8_t> buffer(size);
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc, size, otm)) {
            const RECT& box = otm->otmrcFontBox;
            reach.left = std::max(0L, -box.left);
            reach.right = std::max(0L, box.right);
            reach.top = std::max(0L, box.top - tm.tmAscent);
            reach.bottom = std::max(0L, -box.bottom - tm.tmDescent);
        }
    }
    reach.right = std::max(reach.right, static_cast<int>(tm.tmOverhang));
    return reach;
}

// The most characters one drawing call is given: Wine's X driver ends the process a little
// above 21,800.
constexpr std::size_t kMostCharsPerCall = 4096;
}  // namespace

std::vector<Flasher::Frame> Flasher::PrepareTextFrames(const FrameOptions& options,
                                                       const std::vector<Monitor>& monitors, std::wstring& text) {
    Session& s = *session_;
    ScreenSurface& canvas = s.canvas;
    const ui::FontDesc& chosen = options.font;
    text = options.text;
    if (s.textFromFile) {
        std::string line;
        if (!s.randomLines.empty()) {
            line = s.randomLines[lineOrder_.Next()];
        } else {
            line = s.textFile.ReadLine();
            if (s.textFile.AtEnd()) s.textFile.Rewind();
        }
        text = ui::FromAnsi(line);  // the bytes as the ANSI code page draws them
    }
    if (text.empty()) text = L" ";

    const COLORREF color = ui::ColorToRGB(chosen.color);
    const COLORREF back = ui::ColorToRGB(options.backgroundColor);
    const bool opaque = options.textBackground;

    std::vector<Frame> frames;
    for (const Monitor& m : monitors) {
        const int screenW = m.area.Width();
        // The height is taken afresh every frame; a fitted height is not kept.
        const int height = ScaleToDpi(std::abs(chosen.height), m.dpi ? m.dpi : s.baseDpi, s.baseDpi);
        LOGFONTW lf = FrameFont(chosen, height);
        canvas.SetFont(lf);
        SIZE size = canvas.Measure(text);
        if (options.horizontal == HorizontalPlace::ScreenWidth) {
            FitResult fit = FitHeight(lf.lfHeight, screenW, [&](int h) {
                canvas.SetFont(FrameFont(chosen, h));
                SIZE sz = canvas.Measure(text);
                return TextSize{sz.cx, sz.cy};
            });
            lf = FrameFont(chosen, fit.height);
            canvas.SetFont(lf);
            size = {fit.size.width, fit.size.height};
        }
        const TextFramePlace place = PlaceTextFrame(options.horizontal, options.vertical, {size.cx, size.cy},
                                                    InkReachOf(canvas.Handle()), m.area);
        // In a window of its own, a text on its background is its cell box.
        const Rect rect = opaque && options.method == FrameMethod::Overlay ? Intersect(place.box, m.area) : place.rect;
        frames.push_back({rect, TextLook{lf, place.x, place.y, place.box, color, back, opaque}});
    }
    return frames;
}

// Draws only the characters whose cells reach the clip: placement and fitting use the whole
// line, but no line is handed to the system whole, since a very long one ends the process
// inside the display driver, and no more than a screen's width of it shows anyway.
void Flasher::DrawLine(HDC dc, const std::wstring& text, int x, int y, const Rect& clip) {
    const int n = static_cast<int>(text.size());
    ends_.resize(text.size());
    SIZE whole{};
    if (!GetTextExtentExPointW(dc, text.c_str(), n, 0, nullptr, ends_.data(), &whole)) {
        ends_.clear();
        TextOutW(dc, x, y, text.c_str(), std::min(n, static_cast<int>(kMostCharsPerCall)));
        return;
    }
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // A glyph's ink stays within about a cell of its own cell.
    const int margin = std::max(tm.tmHeight, tm.tmMaxCharWidth);
    CharRange range = VisibleChars(x, ends_, clip.left, clip.right, margin);
    for (std::size_t done = 0; done < range.count;) {
        const std::size_t first = range.first + done;
        const std::size_t count = std::min(kMostCharsPerCall, range.count - done);
        const int at = first == 0 ? x : x + ends_[first - 1];
        TextOutW(dc, at, y, text.c_str() + first, static_cast<int>(count));
        done += count;
    }
}

void Flasher::DrawFrame(HDC dc, const Frame& f, const std::wstring& text, int dx, int dy) {
    if (const PictureRect* where = std::get_if<PictureRect>(&f.look)) {
        DrawPicture(dc, session_->framePicture, {where->left + dx, where->top + dy, where->width,
                                                 where->height, where->draw});
        return;
    }
    const TextLook& look = std::get<TextLook>(f.look);
    ui::UniqueFont font(CreateFontIndirectW(&look.font));
    if (!font) throw ui::Error(L"Out of system resources");
    ui::SelectObjectScope select(dc, font.Get());
    SetTextColor(dc, look.color);
    SetBkColor(dc, look.back);
    SetBkMode(dc, look.opaque ? OPAQUE : TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    DrawLine(dc, text, look.x + dx, look.y + dy, Offset(f.rect, dx, dy));
}

}  // namespace engine
