// The masks: what replaces a frame over exactly its place once its hold is over (and comes before
// it, when asked), so that the frame is perceived without being read. Made with the frame, before
// anything reaches the screen; shown by either method in one change of the screen at each step.
#include "../core/engine/MaskPattern.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "BitmapSection.h"
#include "Flasher.h"

#include <algorithm>
#include <optional>

namespace engine {

using resources::TextId;

namespace {

// The picture's pixels as 32-bit B, G, R, A rows; for a transparent picture its own section.
std::vector<std::uint8_t> PixelsOf(const Picture& picture, int w, int h) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    SectionHeader info = HeaderOf(Layout32(w, h));
    ui::MemoryDC reference(nullptr);
    if (!reference || GetDIBits(reference.Get(), picture.bitmap.Get(), 0, static_cast<UINT>(h), pixels.data(),
                                info.Get(), DIB_RGB_COLORS) == 0)
        throw ui::Error(SystemErrorText(GetLastError()));
    return pixels;
}

// The picture with its blocks moved: the same size and kind, a 32-bit section of its own.
Picture Scrambled(const Picture& from, std::mt19937& random) {
    Picture p;
    if (!from.bitmap) return p;
    const int w = from.pixelWidth ? from.pixelWidth : from.width;
    const int h = from.pixelHeight ? from.pixelHeight : from.height;
    std::vector<std::uint8_t> pixels = PixelsOf(from, w, h);
    ScrambleBlocks(pixels.data(), static_cast<std::ptrdiff_t>(w) * 4, w, h, ScrambleBlockSide(w, h), random);
    void* bits = nullptr;
    p.bitmap = MakeSection(Layout32(w, h), &bits);
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint8_t*>(bits));
    p.width = from.width;
    p.height = from.height;
    p.pixelWidth = w;
    p.pixelHeight = h;
    p.transparent = from.transparent;
    return p;
}

// A point of a w x h picture where another shows a different colour: the top left, else the
// first of a 16 x 16 grid over it; none when they agree at all of them.
std::optional<POINT> FirstDiffering(HDC a, HDC b, int w, int h) {
    constexpr int kGrid = 16;
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int x = i * w / kGrid, y = j * h / kGrid;
            if (GetPixel(a, x, y) != GetPixel(b, x, y)) return POINT{x, y};
        }
    return std::nullopt;
}

}  // namespace

std::int64_t Flasher::NextInterval(const FrameOptions& options, std::int64_t perMs) {
    if (options.intervalMaxMs <= options.intervalMs) return options.intervalMs * perMs;
    return intervals_.NextMicroseconds(options.intervalMs, options.intervalMaxMs) * perMs / 1000;
}

bool Flasher::MaskPictureReady(const FrameOptions& options) {
    Session& s = *session_;
    const std::wstring& path = options.mask.picturePath;
    if (path.empty()) return false;  // none chosen: no mask
    if (path != s.maskPath) {
        s.maskPath = path;
        s.maskPicture = Session::MaskPicture::Waiting;
        s.maskPictureFile = {};
    }
    if (s.maskPicture == Session::MaskPicture::Waiting) {
        // Decoded once, no larger than the frames' monitors: a mask covers a frame, and a frame
        // is drawn on one monitor.
        std::vector<Monitor> monitors = FrameMonitors(Monitors(options.everyMonitor), options.everyMonitor);
        const PictureDrawing drawing{monitors, true, s.baseDpi, options.smoothScaling};
        try {
            s.maskPictureFile = LoadPicture(path, KindOfSingleFile(path), &drawing);
            s.maskPicture = Session::MaskPicture::Loaded;
        } catch (...) {
            s.maskPicture = Session::MaskPicture::Failed;
            Tell(L"mask:" + path, AboutFile(TextId::FaultMaskPicture, ui::MessageOf(std::current_exception()), path));
        }
    }
    return s.maskPicture == Session::MaskPicture::Loaded && s.maskPictureFile.bitmap;
}

std::vector<Flasher::Frame> Flasher::PrepareMasks(const FrameOptions& options, const std::vector<Frame>& frames) {
    Session& s = *session_;
    const MaskOptions& mask = options.mask;
    if (mask.kind == MaskKind::None || frames.empty()) return {};
    if (mask.kind == MaskKind::Picture && !MaskPictureReady(options)) return {};
    std::vector<Frame> masks = frames;
    bool scrambled = false;
    for (Frame& m : masks) {
        if (m.rect.Empty()) continue;
        Picture* picture = &s.maskPictureFile;
        if (mask.kind == MaskKind::Picture) {
            m.look = MaskPictureRect(s.maskPictureFile.width, s.maskPictureFile.height, m.rect);
            m.smooth = options.smoothScaling;
        } else if (TextLook* look = std::get_if<TextLook>(&m.look)) {
            // Other letters in the same font, over the same box: a new pattern every frame.
            s.canvas.SetFont(look->font);
            look->text = TextPattern(
                look->text, patterns_,
                [&](std::wstring_view text) { return static_cast<int>(s.canvas.Measure(std::wstring(text)).cx); },
                look->box.Width());
            continue;
        } else {
            // The frame picture's own blocks, moved anew every frame.
            if (!scrambled) s.scrambled = Scrambled(s.framePicture, patterns_);
            scrambled = true;
            picture = &s.scrambled;
        }
        m.picture = picture;
        PrepareDrawing(*picture, std::get<PictureRect>(m.look), m.smooth);
    }
    return masks;
}

int Flasher::FlashesOf(const FrameOptions& options, const Frame& f, const std::vector<Seen>& states) {
    // A flash is a pair of opposing changes: the changes that flash, two to a flash, the last
    // one alone counting whole.
    int changes = 0;
    for (std::size_t k = 0; k + 1 < states.size(); ++k)
        if (FrameFlashes(options, f, states[k].dc, states[k].x, states[k].y, states[k + 1].dc, states[k + 1].x,
                         states[k + 1].y))
            ++changes;
    return (changes + 1) / 2;
}

void Flasher::ShowMaskedOnScreen(const FrameOptions& options, const std::vector<Frame>& frames,
                                 const std::vector<Frame>& masks) {
    Session& s = *session_;
    HDC screen = s.canvas.Handle();
    const bool bands = s.display.copiesInBands;
    const std::size_t n = frames.size();
    // What the frames cover is saved; each stage is a picture of its own over those pixels, so
    // each change of the screen is one copy of the rectangle.
    auto grow = [&](std::vector<std::unique_ptr<OffscreenPicture>>& list, std::size_t i, const Rect& r) {
        while (list.size() < n) list.push_back(nullptr);
        auto& p = list[i];
        if (p && p->Width() >= r.Width() && p->Height() >= r.Height()) return;
        const int w = std::max(r.Width(), p ? p->Width() : 0), h = std::max(r.Height(), p ? p->Height() : 0);
        p.reset();
        p = std::make_unique<OffscreenPicture>(screen, w, h);
    };
    while (s.saved.size() < n) s.saved.push_back(nullptr);
    auto restore = [&] {
        for (auto& saved : s.saved)
            if (saved) saved->Restore(screen, bands);
    };
    // Saves what lies beneath and draws both pictures over a copy of it.
    auto saveAndCompose = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            const Rect& r = frames[i].rect;
            if (r.Empty()) continue;
            s.saved[i]->Save(screen, r, bands);
            HDC beneath = s.saved[i]->Handle();
            for (auto* list : {&s.frameShown, &s.maskShown}) {
                const Frame& f = list == &s.frameShown ? frames[i] : masks[i];
                HDC dc = (*list)[i]->Handle();
                BitBlt(dc, 0, 0, r.Width(), r.Height(), beneath, 0, 0, SRCCOPY);
                DrawFrameSeen(dc, f, -r.left, -r.top, {beneath, 0, 0}, options.opacity);
            }
        }
        GdiFlush();
    };
    auto put = [&](std::vector<std::unique_ptr<OffscreenPicture>>& list) {
        for (std::size_t i = 0; i < n; ++i) {
            const Rect& r = frames[i].rect;
            if (!r.Empty()) CopyPixels(screen, r.left, r.top, list[i]->Handle(), 0, 0, r.Width(), r.Height(), bands);
        }
    };
    const bool before = options.mask.before;
    int flashes = 0;
    bool heldBack = false;
    std::int64_t start = 0;
    try {
        for (std::size_t i = 0; i < n; ++i) {
            const Rect& r = frames[i].rect;
            if (r.Empty()) continue;
            auto& saved = s.saved[i];
            if (!saved || !saved->Fits(r)) {
                const int w = std::max(r.Width(), saved ? saved->Width() : 0);
                const int h = std::max(r.Height(), saved ? saved->Height() : 0);
                saved.reset();
                saved = std::make_unique<SavedPixels>(screen, w, h);
                ++s.savedMade;
            }
            grow(s.frameShown, i, r);
            grow(s.maskShown, i, r);
        }
        saveAndCompose();
        // Judged from what the screen will show at each change; frames on several monitors at
        // once are one flash, as many as the most any monitor makes.
        for (std::size_t i = 0; options.flashLimit && i < n; ++i) {
            if (frames[i].rect.Empty()) continue;
            const Seen under{s.saved[i]->Handle(), 0, 0}, frame{s.frameShown[i]->Handle(), 0, 0},
                mask{s.maskShown[i]->Handle(), 0, 0};
            flashes = std::max(flashes, before ? FlashesOf(options, frames[i], {under, mask, frame, mask, under})
                                               : FlashesOf(options, frames[i], {under, frame, mask, under}));
        }
        // A flash that had to wait comes over what lies beneath after the wait.
        heldBack = flashes > 0 && HoldBackFlash(flashes);
        if (heldBack) saveAndCompose();
        start = TheClock().Now();
        put(before ? s.maskShown : s.frameShown);
    } catch (...) {
        restore();
        ReportTickError(std::current_exception());
        return;
    }
    const std::optional<POINT> at = FirstCovered(lastRects_);
    auto shown = [&](bool composed) {
        if (at && !composed) AwaitDisplay(screen, *at, DisplayChange::Drawn);
        else GdiFlush();
    };
    shown(false);
    const std::int64_t drawn = TheClock().Now();
    if (flashes) CountFlash(drawn, heldBack, start, flashes);
    auto toFrame = [&](bool composed) -> std::int64_t {
        put(s.frameShown);
        shown(composed);
        return 0;
    };
    auto toMask = [&](bool composed) -> std::int64_t {
        put(s.maskShown);
        shown(composed);
        return 0;
    };
    auto back = [&](bool composed) -> std::int64_t {
        restore();
        shown(composed);
        return 0;
    };
    const int maskMs = options.mask.holdMs;
    if (before) HoldStages(options, static_cast<int>(n), drawn, {{maskMs, toFrame}, {options.holdMs, toMask}, {maskMs, back}}, 1);
    else HoldStages(options, static_cast<int>(n), drawn, {{options.holdMs, toMask}, {maskMs, back}}, 0);
}

void Flasher::ShowMaskedInWindows(const FrameOptions& options, const std::vector<Frame>& frames,
                                  const std::vector<Frame>& masks) {
    Session& s = *session_;
    const std::size_t n = frames.size();
    using Windows = std::vector<std::unique_ptr<ui::OverlayWindow>>;
    auto hide = [&](Windows& list) {
        for (auto& w : list) w->Hide();
    };
    // Both sets of windows are handed their pictures before the frame; the first picture's
    // windows are shown, and each turn shows the other picture in them: the screen changes once,
    // from one picture to the other.
    const bool before = options.mask.before;
    Windows& shown = before ? s.maskWindows : s.windows;
    auto show = [&] {
        for (std::size_t i = 0; i < n; ++i)
            if (!frames[i].rect.Empty()) shown[i]->Show();
        if (s.display.queuesDrawing)
            for (std::size_t i = 0; i < n; ++i)
                if (!frames[i].rect.Empty()) shown[i]->Repaint();
    };
    const std::optional<POINT> at = FirstCovered(lastRects_);
    // Where each change is looked for: the first frame's corner for the first picture coming and
    // the last going; for the turns, a point where frame and mask differ.
    COLORREF frameCorner = CLR_INVALID, maskCorner = CLR_INVALID, under = CLR_INVALID;
    ScreenLook toMask, toFrame;
    std::int64_t drawn = 0, start = 0;
    int flashes = 0;
    bool heldBack = false;
    try {
        while (s.windows.size() < n) s.windows.push_back(std::make_unique<ui::OverlayWindow>());
        while (s.maskWindows.size() < n) s.maskWindows.push_back(std::make_unique<ui::OverlayWindow>());
        for (std::size_t i = 0; i < n; ++i) {
            const Rect& r = frames[i].rect;
            if (r.Empty()) continue;
            HDC frame = PaintWindow(*s.windows[i], options, frames[i]);
            HDC mask = PaintWindow(*s.maskWindows[i], options, masks[i]);
            if (frameCorner == CLR_INVALID) {
                frameCorner = GetPixel(frame, 0, 0);
                maskCorner = GetPixel(mask, 0, 0);
                if (const std::optional<POINT> p = FirstDiffering(frame, mask, r.Width(), r.Height())) {
                    const COLORREF f = GetPixel(frame, p->x, p->y), m = GetPixel(mask, p->x, p->y);
                    toMask = {{r.left + p->x, r.top + p->y}, f, m};
                    toFrame = {toMask.at, m, f};
                }
            }
            if (!options.flashLimit || !CanCoverQuarter(r.Width(), r.Height(), frames[i].field)) continue;
            const Seen beneath{s.canvas.Handle(), r.left, r.top}, f{frame, 0, 0}, m{mask, 0, 0};
            flashes = std::max(flashes, before ? FlashesOf(options, frames[i], {beneath, m, f, m, beneath})
                                               : FlashesOf(options, frames[i], {beneath, f, m, beneath}));
        }
        heldBack = flashes > 0 && HoldBackFlash(flashes);
        under = LookBeneath(at);
        start = TheClock().Now();
        for (std::size_t i = 0; i < n; ++i) {
            const Rect& r = frames[i].rect;
            if (r.Empty()) continue;
            s.windows[i]->Prepare(r.left, r.top, r.Width(), r.Height());
            s.maskWindows[i]->Prepare(r.left, r.top, r.Width(), r.Height());
        }
        show();
        drawn = WindowsChanged(at, {at.value_or(POINT{}), under, before ? maskCorner : frameCorner},
                               DisplayChange::Shown);
    } catch (...) {
        hide(s.windows);
        hide(s.maskWindows);
        ReportTickError(std::current_exception());
        return;
    }
    if (flashes) CountFlash(drawn, heldBack, start, flashes);
    auto turn = [&](Windows& to, const ScreenLook& look) {
        return [&, to = &to, look](bool composed) -> std::int64_t {
            for (std::size_t i = 0; i < n; ++i)
                if (!frames[i].rect.Empty()) shown[i]->ShowPictureOf(*(*to)[i]);
            return composed ? 0 : WindowsChanged(at, look, DisplayChange::Shown);
        };
    };
    auto back = [&](bool composed) -> std::int64_t {
        hide(shown);
        if (composed) return 0;
        return WindowsChanged(at, {at.value_or(POINT{}), under != maskCorner ? maskCorner : CLR_INVALID},
                              DisplayChange::Hidden);
    };
    const int maskMs = options.mask.holdMs;
    if (before)
        HoldStages(options, static_cast<int>(n), drawn,
                   {{maskMs, turn(s.windows, toFrame)}, {options.holdMs, turn(s.maskWindows, toMask)}, {maskMs, back}},
                   1);
    else
        HoldStages(options, static_cast<int>(n), drawn,
                   {{options.holdMs, turn(s.maskWindows, toMask)}, {maskMs, back}}, 0);
}

}  // namespace engine
