#include "Flasher.h"

#include "../core/engine/FaultText.h"
#include "../core/engine/HoldDeadline.h"
#include "../ui/Application.h"
#include "../core/engine/Pixels.h"
#include "../ui/Error.h"
#include "../ui/Screen.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace engine {

namespace {

// How late a wait of half a millisecond wakes on `clock`, the median of three; stops at the
// first wake later than `beat`, which has already lost.
double MedianLateMs(FrameClock& clock, double beat = 1e9) {
    const std::int64_t f = clock.Frequency();
    double late[3];
    int n = 0;
    for (; n < 3; ++n) {
        const std::int64_t when = clock.Now() + f / 2000;
        clock.WaitAbout(when);
        late[n] = static_cast<double>(clock.Now() - when) * 1000.0 / f;
        if (late[n] > beat) return late[n];
    }
    std::sort(late, late + n);
    return late[n / 2];
}

// Holds a flag set for a scope.
struct FlagScope {
    bool& on;
    explicit FlagScope(bool& flag) : on(flag) { on = true; }
    ~FlagScope() { on = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
};
// No more than three flashes start in any one second: a fourth starts this long after the third
// before it. Seen from outside, onsets here vary by a few milliseconds under load; the margin
// keeps a fourth clear of the second all the same.
constexpr std::int64_t kFlashSecondMs = 1000 + 25;

// A monitor's physical size as the system reports it for the display device, in millimetres
// (0 where it reports none).
void PhysicalSize(const wchar_t* device, Monitor& m) {
    HDC dc = CreateDCW(L"DISPLAY", device, nullptr, nullptr);
    if (!dc) return;
    m.widthMm = GetDeviceCaps(dc, HORZSIZE);
    m.heightMm = GetDeviceCaps(dc, VERTSIZE);
    DeleteDC(dc);
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lp) {
    auto& list = *reinterpret_cast<std::vector<Monitor>*>(lp);
    MONITORINFOEXW info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    Monitor m;
    m.area = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    m.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    m.dpi = ui::MonitorDpi(monitor);
    PhysicalSize(info.szDevice, m);
    list.push_back(m);
    return TRUE;
}

}  // namespace

std::wstring AboutFile(resources::TextId message, const std::wstring& words, const std::wstring& path,
                      std::wstring_view caption) {
    const PathParts parts = SplitPath(path);
    return ui::Text(message, {FaultWords(words), parts.name, parts.folder, caption});
}

DisplayReport SystemDisplayReport(Compositor& compositor) {
    DisplayReport report;
    report.composed = compositor.Composed();
    {
        HoldTimer timer(false);
        report.timerLateMs = MedianLateMs(timer);
    }
    if (DelayWorthMeasuring(report.timerLateMs)) {
        // On a system whose delay wakes on a coarse tick, one wake tells: it has lost already.
        HoldTimer delay(true);
        if (delay.ThreadDelay()) report.delayLateMs = MedianLateMs(delay, report.timerLateMs);
    }
    return report;
}

std::vector<Monitor> SystemFlasherCalls::Monitors(bool everyMonitor) { return SystemMonitors(everyMonitor); }
DisplayReport SystemFlasherCalls::Display() { return SystemDisplayReport(dwm_); }
FlasherCalls& FlasherCalls::System() {
    static SystemFlasherCalls calls;
    return calls;
}

const std::vector<Monitor>& Flasher::MonitorCache::Get(FlasherCalls& calls, bool everyMonitor) {
    const int i = everyMonitor ? 1 : 0;
    if (!known_[i]) {
        lists_[i] = calls.Monitors(everyMonitor);
        known_[i] = true;
    }
    return lists_[i];
}

std::vector<Monitor> SystemMonitors(bool everyMonitor) {
    if (!everyMonitor) {
        Monitor primary{{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, 0, true};
        PhysicalSize(nullptr, primary);
        return {primary};
    }
    std::vector<Monitor> list;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

Flasher::Flasher(FlashHost& host) : host_(host) {}
Flasher::Flasher(FlashHost& host, FlasherCalls& calls) : host_(host), calls_(calls) {}

const std::vector<Monitor>& Flasher::Monitors(bool everyMonitor) { return monitorCache_.Get(*calls_, everyMonitor); }

Flasher::~Flasher() = default;

const Picture* Flasher::FramePicture() const { return session_ ? &session_->framePicture : nullptr; }
HDC Flasher::ScreenDC() const { return session_ ? session_->canvas.Handle() : nullptr; }

std::vector<HWND> Flasher::FrameWindows() const {
    std::vector<HWND> list;
    if (session_)
        for (const auto& w : session_->windows) list.push_back(w->Handle());
    // A mask's windows too, when a frame has had one.
    if (session_)
        for (const auto& w : session_->maskWindows) list.push_back(w->Handle());
    return list;
}

void Flasher::Start() {
    const StartOptions start = host_.StartOptionsNow();
    const FrameOptions first = host_.FrameOptionsNow();
    std::unique_ptr<Session> session;
    try {
        session = MakeSession(start, first);
        host_.EnableTicks(true);
    } catch (...) {
        // The failure itself goes on to the error box, alone; the session goes with this scope.
        host_.EnableTicks(false);
        untold_.clear();
        throw;
    }
    session_ = std::move(session);
    if (first.intervalMaxMs > first.intervalMs) {
        // The ticks begin one fixed interval apart; the first slot of a varying one is drawn too.
        FrameClock& clock = TheClock();
        const std::int64_t perMs = std::max<std::int64_t>(clock.Frequency() / 1000, 1);
        const std::int64_t now = clock.Now();
        const int ms = static_cast<int>(std::max<std::int64_t>(1, session_->schedule.Delay(now) / perMs));
        session_->askedAt = now + ms * perMs;
        host_.NextTickIn(ms);
    }
    DecodeNextAhead(first);
    host_.FlashingChanged(true);
    OpenTimingLog();
    TellUntold();
}

// Made whole before it becomes the running session: a failure part-way drops it, and its owners
// give back everything it had made.
std::unique_ptr<Flasher::Session> Flasher::MakeSession(const StartOptions& start, const FrameOptions& first) {
    monitorCache_.Forget();
    auto session = std::make_unique<Session>(ChooseDisplayTraits(calls_->Display()));
    Session& s = *session;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    s.baseDpi = ui::ScreenPixelsPerInch();
    if (first.method == FrameMethod::ScreenCopy) {
        s.saved.push_back(std::make_unique<SavedPixels>(s.canvas.Handle(), w, h));
        ++s.savedMade;
    }
    s.framePicture = WhitePicture(s.canvas.Handle(), w, h);
    told_.clear();
    // Name and choice are taken now; changing them while flashing counts at the next Start.
    s.textFilePath = start.textFilePath;
    s.picturePath = start.picturePath;
    if (start.textFileChosen && FileExists(start.textFilePath)) {
        try {
            s.textFile.Open(start.textFilePath);
        } catch (...) {
            throw ui::Error(AboutFile(resources::TextId::FaultTextFileAtStart, ui::MessageOf(std::current_exception()),
                                      start.textFilePath, ui::Text(resources::TextId::TextSettingsFileCheck)));
        }
        s.textFromFile = true;
    }
    if (start.randomOrder) {
        if (s.textFromFile) {
            // One entry per line as the file's own order would give them, then the file is done.
            do {
                s.randomLines.push_back(s.textFile.ReadLine());
            } while (!s.textFile.AtEnd());
            s.textFile.Close();
            lineOrder_.Reset(s.randomLines.size());
        }
        if (first.picturesFromFolder) {
            s.randomPictures = FolderPictures(first.pictureFolder);
            pictureOrder_.Reset(s.randomPictures.size());
        }
    }
    // The single picture too is decoded at the size it is drawn, as the first frame would draw it.
    const std::vector<Monitor> monitors = FrameMonitors(Monitors(first.everyMonitor), first.everyMonitor);
    const PictureDrawing drawing{monitors, first.fitToScreen, s.baseDpi, first.smoothScaling};
    PicturesAtStart(s, first, drawing);
    FrameClock& clock = calls_->Clock(s.timer);
    if (clock.Frequency() != flashClockFrequency_) {
        flashes_ = FlashRhythm(kFlashSecondMs * (clock.Frequency() / 1000));
        flashClockFrequency_ = clock.Frequency();
    }
    s.nextInterval = NextInterval(first, clock.Frequency() / 1000);
    s.schedule.Begin(clock.Now(), s.nextInterval);
    s.askedAt = s.schedule.SlotStart(1);
    return session;
}

void Flasher::Try() {
    if (session_) return;  // frames are coming already
    const StartOptions start = host_.StartOptionsNow();
    const FrameOptions options = host_.FrameOptionsNow();
    // The session a Start would make, for the one frame a first tick would show; it goes, and
    // everything it made with it, on every path. The ticks stay off.
    session_ = MakeSession(start, options);
    struct Ending {
        std::unique_ptr<Session>& session;
        ~Ending() { session.reset(); }
    } ending{session_};
    OneFrame(options);
}

// The log named on the command line, once: a path that cannot be opened is reported once and
// flashing goes on without it.
void Flasher::OpenTimingLog() {
    if (logPath_.empty() || log_) return;
    try {
        log_ = std::make_unique<TimingLog>(logPath_);
    } catch (...) {
        LogFailed(std::current_exception());
    }
}

// The log is given up, and that is told once.
void Flasher::LogFailed(std::exception_ptr error) {
    Tell(L"log:" + logPath_, AboutFile(resources::TextId::FaultTimingLog, ui::MessageOf(error), logPath_));
    log_.reset();
    logPath_.clear();
}

void Flasher::SeedRandomOrder(std::uint32_t seed) {
    lineOrder_ = RandomOrder(seed);
    pictureOrder_ = RandomOrder(seed);
    places_ = RandomPlace(seed);
    intervals_ = RandomInterval(seed);
    patterns_.seed(seed);
}

void Flasher::Stop() {
    host_.EnableTicks(false);
    std::unique_ptr<Session> ending = std::move(session_);
    host_.FlashingChanged(false);
}

void Flasher::Tell(const std::wstring& source, std::wstring message) {
    if (!told_.insert(source).second) return;
    untold_.push_back(std::move(message));
}

void Flasher::ReportTickError(std::exception_ptr error) {
    std::wstring message = ui::MessageOf(error);
    Tell(message, message);
}

void Flasher::TellUntold() {
    if (telling_) return;
    FlagScope telling(telling_);
    while (!untold_.empty()) {
        const std::wstring message = std::move(untold_.front());
        untold_.pop_front();
        ui::ShowError(message);
    }
}

void Flasher::Tick(bool draw) {
    TickFrames(draw);
    TellUntold();
}

void Flasher::TickFrames(bool draw) {
    if (!session_) return;
    FrameClock& clock = TheClock();
    const std::int64_t perMs = clock.Frequency() / 1000;
    // Every option of the frame is taken now: a change made while flashing counts from here.
    const FrameOptions options = host_.FrameOptionsNow();
    // A varying interval keeps the length drawn after the last frame; a fixed one is the options'.
    const bool varying = options.intervalMaxMs > options.intervalMs;
    if (!varying || !session_->nextInterval) session_->nextInterval = options.intervalMs * perMs;
    session_->schedule.SetInterval(session_->nextInterval);
    const std::int64_t arrived = clock.Now();
    const IntervalSchedule::Beat beat = session_->schedule.Arrive(arrived);
    if (beat.verdict == IntervalSchedule::Verdict::Frame) {
        timerLate_.Add(arrived - session_->askedAt);
        // The next slot comes a new length after this one's start.
        if (varying) session_->nextInterval = NextInterval(options, perMs);
    }
    if (beat.verdict != IntervalSchedule::Verdict::Skip && draw) {
        // The slot's start is not seen to the tenth of a millisecond, as the hold is: no spin
        // on the counter, which would cost up to a millisecond of CPU a frame.
        if (beat.start > arrived) clock.WaitAbout(beat.start);
        {
            FlagScope framing(inFrame_);
            OneFrame(options);
        }
        if (session_->stopNow) Stop();
    }
    if (!session_) return;
    // The next picture is decoded while this frame's successor waits for its slot.
    DecodeNextAhead(options);
    IntervalSchedule& schedule = session_->schedule;
    schedule.SetInterval(session_->nextInterval);
    // The timer is asked that much early as it has come late, and the frame waits for its slot.
    const std::int64_t lead = std::clamp<std::int64_t>(timerLate_.High(), 0, schedule.Interval() / 8);
    const std::int64_t now = TheClock().Now();  // the session's own: it may be a new one
    const int ms = static_cast<int>(std::max<std::int64_t>(1, schedule.Delay(now, lead) / std::max<std::int64_t>(perMs, 1)));
    session_->askedAt = now + ms * perMs;
    host_.NextTickIn(ms);
}

void Flasher::OneFrame(const FrameOptions& options) {
    // A frame method or monitor choice changed while flashing counts from this frame on: what
    // either method needs is made when first used.
    flashWaitMs_ = -1;  // a frame that failed after its wait took its wait with it
    std::vector<Frame> frames, masks;
    try {
        // Everything that can fail (the text file, a picture of the folder, the fonts) comes
        // before anything reaches the screen: a failed frame leaves the screen untouched.
        const std::vector<Monitor> monitors =
            FrameMonitors(Monitors(options.everyMonitor), options.everyMonitor);
        frames = options.content == FrameContent::Text ? PrepareTextFrames(options, monitors)
                                                       : PreparePictureFrames(options, monitors);
        for (std::size_t i = 0; i < frames.size() && i < monitors.size(); ++i) frames[i].field = FieldOf(monitors[i]);
        masks = PrepareMasks(options, frames);
    } catch (...) {
        // No frame: no hold and no restore; flashing goes on.
        ReportTickError(std::current_exception());
        return;
    }
    if (frames.empty()) return;  // nothing to show this time (a picture that cannot be loaded)
    lastRects_.clear();
    for (const Frame& f : frames) lastRects_.push_back(f.rect);
    if (!masks.empty()) {
        if (options.method == FrameMethod::Overlay) ShowMaskedInWindows(options, frames, masks);
        else ShowMaskedOnScreen(options, frames, masks);
    } else if (options.method == FrameMethod::Overlay) {
        ShowInWindows(options, frames);
    } else {
        ShowOnScreen(options, frames);
    }
}

std::optional<POINT> Flasher::FirstCovered(const std::vector<Rect>& rects) {
    for (const Rect& r : rects)
        if (!r.Empty()) return POINT{r.left, r.top};
    return std::nullopt;
}

void Flasher::ShowOnScreen(const FrameOptions& options, const std::vector<Frame>& frames) {
    Session& s = *session_;
    HDC screen = s.canvas.Handle();
    // Only what the frames cover is saved; the copy grows when a frame outgrows it.
    while (s.saved.size() < frames.size()) s.saved.push_back(nullptr);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect& r = frames[i].rect;
        auto& saved = s.saved[i];
        if (r.Empty() || (saved && saved->Fits(r))) continue;
        const int w = std::max(r.Width(), saved ? saved->Width() : 0);
        const int h = std::max(r.Height(), saved ? saved->Height() : 0);
        saved.reset();
        try {
            saved = std::make_unique<SavedPixels>(screen, w, h);
            ++s.savedMade;
        } catch (...) {
            ReportTickError(std::current_exception());
            return;
        }
    }
    // Each copy puts back what it saved of this frame, and only that.
    auto restore = [&] {
        for (auto& saved : s.saved)
            if (saved) saved->Restore(screen, s.display.copiesInBands);
    };
    bool flash = false, heldBack = false;
    std::int64_t start = 0;
    try {
        // A flash that would have to wait is judged, and waits, before the save, from rows read
        // off the screen: what the save takes is then what lies beneath after the wait. A frame
        // that may come at once is judged from what the save took, with no read of the screen.
        // Frames on several monitors at once are one flash.
        const std::int64_t now = TheClock().Now();
        const bool mayWait = options.flashLimit && flashes_.AllowedAt(now) > now;
        for (std::size_t i = 0; mayWait && !flash && i < frames.size(); ++i)
            flash = FrameFlashes(options, frames[i], screen, frames[i].rect.left, frames[i].rect.top);
        heldBack = flash && HoldBackFlash();
        start = TheClock().Now();
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!frames[i].rect.Empty()) s.saved[i]->Save(screen, frames[i].rect, s.display.copiesInBands);
        for (std::size_t i = 0; options.flashLimit && !mayWait && !flash && i < frames.size(); ++i)
            if (!frames[i].rect.Empty()) flash = FrameFlashes(options, frames[i], s.saved[i]->Handle(), 0, 0);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            if (f.rect.Empty()) continue;
            ClipScope clip(screen, f.rect);
            // A transparent picture, and a see-through frame, are blended over the pixels just
            // saved from under it.
            DrawFrameSeen(screen, f, 0, 0, {s.saved[i]->Handle(), -f.rect.left, -f.rect.top}, options.opacity);
        }
    } catch (...) {
        restore();
        ReportTickError(std::current_exception());
        return;
    }
    // The hold counts from when the frame is known to be on the screen.
    const std::optional<POINT> at = FirstCovered(lastRects_);
    if (at) AwaitDisplay(screen, *at, DisplayChange::Drawn);
    else GdiFlush();
    const std::int64_t drawn = TheClock().Now();
    if (flash) CountFlash(drawn, heldBack, start);
    HoldFrame(options, static_cast<int>(frames.size()), drawn, [&](bool composed) -> std::int64_t {
        restore();
        // Waited for, so the restore has reached the screen when the hold ends (a composed
        // display shows it at its next present, which the hold waits for).
        if (at && !composed) AwaitDisplay(screen, *at, DisplayChange::Drawn);
        else GdiFlush();
        return 0;
    });
}

void Flasher::ShowInWindows(const FrameOptions& options, const std::vector<Frame>& frames) {
    Session& s = *session_;
    auto hideAll = [&] {
        for (auto& w : s.windows) w->Hide();
    };
    const std::optional<POINT> at = FirstCovered(lastRects_);
    COLORREF corner = CLR_INVALID;  // what the first frame's window shows at `at`
    COLORREF under = CLR_INVALID;   // what the screen shows there without it
    std::int64_t drawn = 0, start = 0;
    bool flash = false, heldBack = false;
    try {
        while (s.windows.size() < frames.size()) s.windows.push_back(std::make_unique<ui::OverlayWindow>());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            const Rect& r = f.rect;
            if (r.Empty()) continue;
            HDC dc = PaintWindow(*s.windows[i], options, f);
            if (corner == CLR_INVALID) corner = GetPixel(dc, 0, 0);
        }
        // Frames on several monitors at once are one flash.
        for (std::size_t i = 0; options.flashLimit && !flash && i < frames.size(); ++i) {
            const Rect& r = frames[i].rect;
            if (!r.Empty())
                flash = FrameFlashes(options, frames[i], s.canvas.Handle(), r.left, r.top,
                                     s.windows[i]->Canvas(r.Width(), r.Height()));
        }
        heldBack = flash && HoldBackFlash();
        under = LookBeneath(at);
        start = TheClock().Now();
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Rect& r = frames[i].rect;
            if (!r.Empty()) s.windows[i]->Prepare(r.left, r.top, r.Width(), r.Height());
        }
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (!frames[i].rect.Empty()) s.windows[i]->Show();
        if (s.display.queuesDrawing)
            for (std::size_t i = 0; i < frames.size(); ++i)
                if (!frames[i].rect.Empty()) s.windows[i]->Repaint();
        // The hold counts from when the frame is seen on the screen.
        drawn = WindowsChanged(at, {at.value_or(POINT{}), under, corner}, DisplayChange::Shown);
    } catch (...) {
        hideAll();
        ReportTickError(std::current_exception());
        return;
    }
    if (flash) CountFlash(drawn, heldBack, start);
    HoldFrame(options, static_cast<int>(frames.size()), drawn, [&](bool composed) -> std::int64_t {
        hideAll();
        // Seen gone, or waited for with what beneath repaints, so the screen is put back when
        // the hold ends.
        if (composed) return 0;
        return WindowsChanged(at, {at.value_or(POINT{}), under != corner ? corner : CLR_INVALID}, DisplayChange::Hidden);
    });
}

COLORREF Flasher::LookBeneath(const std::optional<POINT>& at) {
    if (!at || !session_->display.queuesDrawing) return CLR_INVALID;
    return GetPixel(session_->canvas.Handle(), at->x, at->y);
}

std::int64_t Flasher::WindowsChanged(const std::optional<POINT>& at, const ScreenLook& look, DisplayChange change) {
    Session& s = *session_;
    FrameClock& clock = TheClock();
    if (!s.display.queuesDrawing || !at) return clock.Now();
    if (look.Lookable()) {
        const std::optional<std::int64_t> seen = SeenAt(s.canvas.Handle(), look, clock);
        return seen ? *seen : clock.Now();
    }
    AwaitDisplay(s.canvas.Handle(), *at, change);
    return clock.Now();
}

HDC Flasher::PaintWindow(ui::OverlayWindow& window, const FrameOptions& options, const Frame& f) {
    Session& s = *session_;
    const Rect& r = f.rect;
    window.KeepOutOfCapture(options.keepOutOfCapture);
    HDC dc = window.Canvas(r.Width(), r.Height());
    // A text on no background lets what lies beneath show between its glyphs, which an
    // opaque window can only do with a copy of its own rectangle. A picture, and a text
    // on its background, cover their rectangle and need none.
    // A see-through frame makes a copy of its own.
    if (const TextLook* look = std::get_if<TextLook>(&f.look); look && !look->opaque && options.opacity >= 100)
        CopyPixels(dc, 0, 0, s.canvas.Handle(), r.left, r.top, r.Width(), r.Height(), s.display.copiesInBands);
    // A transparent picture, and a see-through frame, are blended over what the screen
    // shows beneath them, read as the text's copy is: the window stays opaque, so the
    // frame looks the same whether or not the system composes windows.
    DrawFrameSeen(dc, f, -r.left, -r.top, {s.canvas.Handle(), r.left, r.top}, options.opacity);
    return dc;
}

bool Flasher::FrameFlashes(const FrameOptions& options, const Frame& f, HDC beneath, int bx, int by, HDC seen,
                           int sx, int sy) {
    const Rect& r = f.rect;
    if (r.Empty() || !CanCoverQuarter(r.Width(), r.Height(), f.field)) return false;
    auto& samples = session_->flashSamples;
    if (!samples) samples = std::make_unique<FlashSampler>();
    const FlashGrid grid = GridFor(r.Width(), r.Height(), f.field);
    samples->ReadRows(beneath, bx, by, grid, 0);
    if (seen) {
        samples->ReadRows(seen, sx, sy, grid, 1);
    } else {
        // Each sampled row of the frame drawn over the same row of what lies beneath: the pixels
        // the screen will show there, at the cost of a few rows rather than the frame's area.
        HDC rows = samples->Rows(1);
        BitBlt(rows, 0, 0, grid.width, grid.Rows(), samples->Rows(0), 0, 0, SRCCOPY);
        for (int row = 0; row < grid.Rows(); ++row) {
            ClipScope clip(rows, {0, row, grid.width, row + 1});
            DrawFrame(rows, f, -r.left, row - r.top - grid.Y(row), {samples->Rows(0), 0, 0});
        }
        GdiFlush();
        if (options.opacity < 100)
            FadeOver(samples->Bits(0), samples->Stride(), samples->Bits(1), samples->Stride(), grid.width, grid.Rows(),
                     options.opacity);
    }
    const std::uint8_t* before = samples->Samples(grid, 0);
    const std::uint8_t* after = samples->Samples(grid, 1);
    return IsFlash(grid, f.field, before, after, static_cast<std::ptrdiff_t>(grid.Columns()) * 4);
}

bool Flasher::HoldBackFlash(int count) {
    FrameClock& clock = TheClock();
    const std::int64_t now = clock.Now();
    const std::int64_t at = flashes_.AllowedAt(now, count);
    if (at <= now) return false;
    clock.WaitAbout(at);
    flashWaitMs_ = static_cast<double>(clock.Now() - now) * 1000.0 / clock.Frequency();
    return true;
}

void Flasher::CountFlash(std::int64_t drawn, bool heldBack, std::int64_t start, int count) {
    flashes_.Flashed(drawn, count);
    if (heldBack) session_->schedule.Resume(start);
}

void Flasher::HoldFrame(const FrameOptions& options, int monitors, std::int64_t drawn,
                        const std::function<std::int64_t(bool composed)>& remove) {
    HoldStages(options, monitors, drawn, {{options.holdMs, remove}}, 0);
}

void Flasher::HoldStages(const FrameOptions& options, int monitors, std::int64_t drawn,
                         const std::vector<Stage>& stages, std::size_t frameStage) {
    FrameClock& clock = TheClock();
    Compositor& compositor = calls_->Composition();
    const std::int64_t f = clock.Frequency();
    const bool window = options.method == FrameMethod::Overlay;
    FrameRecord record;
    record.frame = ++frameNumber_;
    record.window = window;
    record.monitors = monitors;
    record.askedMs = stages[frameStage].ms;
    record.pictureWaitMs = std::exchange(pictureWaitMs_, -1);
    record.flashWaitMs = std::exchange(flashWaitMs_, -1);
    struct Times {
        std::int64_t up = 0, down = 0;
        int refreshes = 0;
    };
    std::vector<Times> times(stages.size());
    const bool composed = compositor.Composed();
    // Each stage is seen from when the change that brought it went out: on a composed display,
    // the present that showed it; elsewhere, when the change was known to be on the screen.
    Compositor::Present shown;
    bool clocked = false;
    if (composed) {
        compositor.Flush();
        clocked = compositor.LastPresent(shown);
        if (!clocked) shown = {clock.Now(), 0, PeriodTicks(compositor.RefreshPeriodMs(), f)};
    }
    std::int64_t seen = drawn ? drawn : clock.Now();
    for (std::size_t k = 0; k < stages.size(); ++k) {
        const int ms = stages[k].ms;
        // The last change puts the screen back; the others turn one picture into the next.
        RecentSamples& change = k + 1 == stages.size() ? removal_[window ? 1 : 0] : switching_[window ? 1 : 0];
        Times& t = times[k];
        if (composed) {
            const HoldPlan plan = PlanComposedHold(ms, f, shown.vblank, shown.period, change.Median());
            calls_->Hold(clock, plan.removeAt, ms);
            const std::int64_t changing = clock.Now();
            stages[k].next(true);
            change.Add(clock.Now() - changing);
            compositor.Flush();
            Compositor::Present gone;
            const bool numbered = clocked && compositor.LastPresent(gone);
            t.up = plan.up;
            t.down = numbered ? gone.vblank : clock.Now();
            t.refreshes = RefreshesShown(plan, numbered, shown.refresh, gone.refresh);
            shown = numbered ? gone : Compositor::Present{clock.Now(), 0, shown.period};
        } else {
            const HoldPlan plan = PlanHold(ms, f, seen, change.Median());
            calls_->Hold(clock, plan.removeAt, ms);
            const std::int64_t changing = clock.Now();
            const std::int64_t at = stages[k].next(false);
            t.down = at ? at : clock.Now();
            change.Add(t.down - changing);
            t.up = plan.up;
            seen = t.down;
        }
    }
    if (!log_) return;
    auto inMs = [f](std::int64_t ticks) { return ticks * 1000.0 / f; };
    const Times& frame = times[frameStage];
    record.upMs = inMs(frame.up);
    record.downMs = inMs(frame.down);
    record.refreshes = frame.refreshes;
    if (frameStage + 1 < stages.size()) {
        const Times& mask = times.back();
        record.maskMs = stages.back().ms;
        record.maskUpMs = inMs(mask.up);
        record.maskDownMs = inMs(mask.down);
        record.maskRefreshes = mask.refreshes;
    }
    if (frameStage > 0) {
        record.maskBefore = true;
        record.beforeUpMs = inMs(times[0].up);
        record.beforeDownMs = inMs(times[0].down);
    }
    try {
        log_->Write(record);
    } catch (...) {
        LogFailed(std::current_exception());
    }
}

}  // namespace engine
