// The text frame: the chosen font, the text or the file's next line, placed by the text
// position window's choices on each monitor, on the chosen background.
#include "../ui/Error.h"
#include "../ui/Graphics.h"
#include "Flasher.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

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
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    InkReach reach;
    if (const UINT size = GetOutlineTextMetricsW(dc, 0, nullptr); size >= sizeof(OUTLINETEXTMETRICW)) {
        std::vector<std::uint8_t> buffer(size);
        auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        if (GetOutlineTextMetricsW(dc, size, outline)) {
            const RECT& box = outline->otmrcFontBox;
            reach.left = std::max(0L, -box.left);
            reach.right = std::max(0L, box.right);
            reach.top = std::max(0L, box.top - metrics.tmAscent);
            reach.bottom = std::max(0L, -box.bottom - metrics.tmDescent);
        }
    }
    reach.right = std::max(reach.right, static_cast<int>(metrics.tmOverhang));
    return reach;
}

}  // namespace

std::wstring Flasher::NextFileLine(const std::wstring& typed) {
    Session& s = *session_;
    TextFile& file = s.textFile;
    std::optional<std::wstring> line;
    try {
        // Gone since (deleted, a share away): tried again at every frame, from its first line.
        if (!file.IsOpen()) file.Open(s.textFilePath);
        line = file.ReadLine();
        if (file.AtEnd()) file.Rewind();
    } catch (...) {
        file.Close();
        Tell(L"text:" + s.textFilePath, AboutFile(resources::TextId::FaultTextFile, ui::MessageOf(std::current_exception()),
                                                  s.textFilePath));
    }
    return line ? *line : typed;
}

std::vector<Flasher::Frame> Flasher::PrepareTextFrames(const FrameOptions& options,
                                                       const std::vector<Monitor>& monitors) {
    Session& session = *session_;
    ScreenSurface& canvas = session.canvas;
    const ui::FontDesc& chosen = options.font;
    std::wstring text = options.text;
    if (session.textFromFile) {
        // Decoded by the reader; drawn as it stands.
        if (!session.randomLines.empty()) text = session.randomLines[lineOrder_.Next()];
        else text = NextFileLine(text);
    }
    if (text.empty()) text = L" ";

    const COLORREF color = ui::ColorToRGB(chosen.color);
    const COLORREF back = ui::ColorToRGB(options.backgroundColor);
    const bool opaque = options.textBackground;

    std::vector<Frame> frames;
    for (const Monitor& monitor : monitors) {
        const int screenWidth = monitor.area.Width();
        // The height is taken afresh every frame; a fitted height is not kept.
        const int height = ScaleToDpi(std::abs(chosen.height), monitor.dpi ? monitor.dpi : session.baseDpi, session.baseDpi);
        LOGFONTW font = FrameFont(chosen, height);
        canvas.SetFont(font);
        SIZE size = canvas.Measure(text);
        if (options.horizontal == HorizontalPlace::ScreenWidth) {
            FitResult fit = FitHeight(font.lfHeight, screenWidth, [&](int tried) {
                canvas.SetFont(FrameFont(chosen, tried));
                SIZE measured = canvas.Measure(text);
                return TextSize{measured.cx, measured.cy};
            });
            font = FrameFont(chosen, fit.height);
            canvas.SetFont(font);
            size = {fit.size.width, fit.size.height};
        }
        const InkReach reach = InkReachOf(canvas.Handle());
        TextFramePlace place = PlaceTextFrame(options.horizontal, options.vertical, {size.cx, size.cy}, reach, monitor.area);
        if (options.textRandomPlace) {
            const Point at = places_.Next(frames.size(), monitor.area, size.cx, size.cy, {place.x, place.y});
            place = TextFrameAt(at.x, at.y, {size.cx, size.cy}, reach, monitor.area);
        }
        // In a window of its own, a text on its background is its cell box.
        const Rect rect = opaque && options.method == FrameMethod::Overlay ? Intersect(place.box, monitor.area) : place.rect;
        frames.push_back({rect, TextLook{text, font, place.x, place.y, place.box, color, back, opaque}});
    }
    return frames;
}

void Flasher::DrawFrameSeen(HDC dc, const Frame& frame, int dx, int dy, const Beneath& beneath, int opacity) {
    if (opacity >= 100) {
        DrawFrame(dc, frame, dx, dy, beneath);
        return;
    }
    DrawSeeThrough(dc, Offset(frame.rect, dx, dy), beneath, opacity, session_->display.copiesInBands,
                   [&](HDC mixer, int mx, int my, const Beneath& under) {
                       DrawFrame(mixer, frame, dx + mx, dy + my, under);
                   });
}

void Flasher::DrawFrame(HDC dc, const Frame& frame, int dx, int dy, const Beneath& beneath) {
    if (const PictureRect* where = std::get_if<PictureRect>(&frame.look)) {
        DrawPicture(dc, frame.picture ? *frame.picture : session_->framePicture,
                    {where->left + dx, where->top + dy, where->width, where->height, where->draw}, frame.smooth,
                    Offset(frame.rect, dx, dy), beneath);
        return;
    }
    const TextLook& look = std::get<TextLook>(frame.look);
    DrawTextAt(dc, look.text, look.font, look.x + dx, look.y + dy, look.color, look.back, look.opaque,
               Offset(frame.rect, dx, dy), ends_);
}

}  // namespace engine
