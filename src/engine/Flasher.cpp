#include "Flasher.h"

#include "../ui/Error.h"
#include "../ui/Screen.h"

#include <algorithm>

namespace engine {

namespace {

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

GetDpiForMonitorFn DpiCall() {
    // Windows 8.1 on; older systems have one density for every monitor.
    static GetDpiForMonitorFn call = [] {
        HMODULE shcore = LoadLibraryW(L"shcore.dll");
        return shcore ? reinterpret_cast<GetDpiForMonitorFn>(GetProcAddress(shcore, "GetDpiForMonitor"))
                      : nullptr;
    }();
    return call;
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM lp) {
    auto& list = *reinterpret_cast<std::vector<Monitor>*>(lp);
    MONITORINFO info{sizeof(info)};
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    Monitor m;
    m.area = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
    m.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    m.dpi = 0;
    UINT x = 0, y = 0;
    if (auto call = DpiCall(); call && SUCCEEDED(call(monitor, 0 /* effective */, &x, &y))) m.dpi = static_cast<int>(y);
    list.push_back(m);
    return TRUE;
}

}  // namespace

std::vector<Monitor> SystemMonitors(bool everyMonitor) {
    if (!everyMonitor) {
        return {Monitor{{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, 0, true}};
    }
    std::vector<Monitor> list;
    EnumDisplayMonitors(nullptr, nullptr, &AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
}

Flasher::Flasher(FlashSource& source) : Monitors(&SystemMonitors), source_(source) {}

Flasher::~Flasher() {
    folder_.Close();
    textFile_.Close();
    FreeSession();
}

const Picture* Flasher::FramePicture() const { return session_ ? &session_->framePicture : nullptr; }
HDC Flasher::ScreenDC() const { return session_ ? session_->canvas.Handle() : nullptr; }

std::vector<HWND> Flasher::FrameWindows() const {
    std::vector<HWND> list;
    if (session_)
        for (const auto& w : session_->windows) list.push_back(w->Handle());
    return list;
}

void Flasher::FreeSession() {
    session_.reset();  // the frame windows, the pictures, then the screen's device context
}

void Flasher::Start() {
    try {
        session_ = std::make_unique<Session>(UnderWine());
        Session& s = *session_;
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        s.baseDpi = ui::ScreenPixelsPerInch();
        s.method = source_.Method();
        s.everyMonitor = source_.EveryMonitor();
        if (s.method == FrameMethod::ScreenCopy) {
            s.saved.push_back(std::make_unique<OffscreenPicture>(s.canvas.Handle(), w, h));
            ++s.savedMade;
        }
        s.framePicture = WhitePicture(s.canvas.Handle(), w, h);
        // Name and choice are taken now; changing them while flashing counts at the next Start.
        std::wstring path = source_.TextFilePath();
        if (source_.TextFileChosen() && FileExists(path)) {
            textFile_.Open(path);
            textFromFile_ = true;
        } else {
            textFromFile_ = false;
        }
        randomLines_.clear();
        randomPictures_.clear();
        if (source_.RandomOrder()) {
            if (textFromFile_) {
                // One entry per line as the file's own order would give them, then the file is done.
                do {
                    randomLines_.push_back(textFile_.ReadLine());
                } while (!textFile_.AtEnd());
                textFile_.Close();
                lineOrder_.Reset(randomLines_.size());
            }
            if (source_.PicturesFromFolder()) {
                randomPictures_ = FolderPictures(source_.PictureFolder());
                pictureOrder_.Reset(randomPictures_.size());
            }
        }
        PreloadPictureFile(source_.PicturePath(), s.framePicture);
        folder_.Restart();
        FrameClock& clock = TheClock();
        schedule_.Begin(clock.Now(), source_.IntervalMilliseconds() * (clock.Frequency() / 1000));
        askedAt_ = schedule_.SlotStart(1);
        source_.EnableTicks(true);
    } catch (...) {
        // Clean-up only: the failure itself goes on to the error box.
        folder_.Close();
        textFile_.Close();
        source_.EnableTicks(false);
        FreeSession();
        throw;
    }
    running_ = true;
    source_.FlashingChanged(true);
    OpenTimingLog();
}

// The log named on the command line, once: a path that cannot be opened is reported once and
// flashing goes on without it.
void Flasher::OpenTimingLog() {
    if (logPath_.empty() || log_) return;
    try {
        log_ = std::make_unique<TimingLog>(logPath_);
    } catch (...) {
        logPath_.clear();
        ReportTickError(std::current_exception());
    }
}

void Flasher::SeedRandomOrder(std::uint32_t seed) {
    lineOrder_ = RandomOrder(seed);
    pictureOrder_ = RandomOrder(seed);
}

void Flasher::Stop() {
    randomLines_.clear();
    randomPictures_.clear();
    folder_.Close();
    if (textFromFile_ && textFile_.IsOpen()) textFile_.Close();
    source_.EnableTicks(false);
    running_ = false;
    source_.FlashingChanged(false);
    FreeSession();
}

// A failing tick shows its error, but never while an earlier tick's error box is still open:
// the box's own message loop runs the next ticks, and a lasting cause would stack boxes.
void Flasher::ReportTickError(std::exception_ptr error) {
    if (errorBoxOpen_) return;
    errorBoxOpen_ = true;
    ui::Guarded([&] { std::rethrow_exception(error); });
    errorBoxOpen_ = false;
}

void Flasher::Tick(bool draw) {
    if (!session_) return;
    FrameClock& clock = TheClock();
    const std::int64_t perMs = clock.Frequency() / 1000;
    schedule_.SetInterval(source_.IntervalMilliseconds() * perMs);
    const std::int64_t arrived = clock.Now();
    const IntervalSchedule::Beat beat = schedule_.Arrive(arrived);
    if (beat.verdict == IntervalSchedule::Verdict::Frame) timerLate_.Add(arrived - askedAt_);
    if (beat.verdict != IntervalSchedule::Verdict::Skip && draw) {
        if (beat.start > arrived) clock.WaitUntil(beat.start);
        OneFrame();
    }
    if (!session_) return;  // an error box's own message loop ran a Stop
    // The timer is asked that much early as it has come late, and the frame waits for its slot.
    const std::int64_t lead = std::clamp<std::int64_t>(timerLate_.High(), 0, schedule_.Interval() / 8);
    const std::int64_t now = clock.Now();
    const int ms = static_cast<int>(std::max<std::int64_t>(1, schedule_.Delay(now, lead) / std::max<std::int64_t>(perMs, 1)));
    askedAt_ = now + ms * perMs;
    source_.NextTickIn(ms);
}

void Flasher::OneFrame() {
    Session& s = *session_;
    // A frame method or monitor choice changed while flashing counts from this frame on: what
    // either method needs is made when first used.
    s.method = source_.Method();
    s.everyMonitor = source_.EveryMonitor();
    std::vector<Frame> frames;
    std::wstring text;
    try {
        // Everything that can fail (the text file, a picture of the folder, the fonts) comes
        // before anything reaches the screen: a failed frame leaves the screen untouched.
        const std::vector<Monitor> monitors = FrameMonitors(Monitors(s.everyMonitor), s.everyMonitor);
        if (source_.TextFrameChosen()) frames = PrepareTextFrames(monitors, text);
        if (source_.PictureFrameChosen()) {
            std::vector<Frame> pictures = PreparePictureFrames(monitors);
            frames.insert(frames.end(), pictures.begin(), pictures.end());
        }
    } catch (...) {
        // No frame: no hold and no restore; flashing goes on.
        ReportTickError(std::current_exception());
        return;
    }
    lastRects_.clear();
    for (const Frame& f : frames) lastRects_.push_back(f.rect);
    if (s.method == FrameMethod::Overlay) ShowInWindows(frames, text);
    else ShowOnScreen(frames, text);
}

void Flasher::ShowOnScreen(const std::vector<Frame>& frames, const std::wstring& text) {
    Session& s = *session_;
    HDC screen = s.canvas.Handle();
    // Only what the frames cover is saved; the copy grows when a frame outgrows it.
    while (s.saved.size() < frames.size()) s.saved.push_back(nullptr);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Rect& r = frames[i].rect;
        auto& saved = s.saved[i];
        if (r.Empty()) continue;
        if (!saved || saved->Width() < r.Width() || saved->Height() < r.Height()) {
            const int w = std::max(r.Width(), saved ? saved->Width() : 0);
            const int h = std::max(r.Height(), saved ? saved->Height() : 0);
            saved.reset();
            try {
                saved = std::make_unique<OffscreenPicture>(screen, w, h);
                ++s.savedMade;
            } catch (...) {
                ReportTickError(std::current_exception());
                return;
            }
        }
    }
    std::size_t savedCount = 0;
    auto restore = [&] {
        for (std::size_t i = 0; i < savedCount; ++i) {
            const Rect& r = frames[i].rect;
            if (!r.Empty())
                CopyPixels(screen, r.left, r.top, s.saved[i]->Handle(), 0, 0, r.Width(), r.Height(),
                           s.wineDisplay);
        }
    };
    try {
        for (; savedCount < frames.size(); ++savedCount) {
            const Rect& r = frames[savedCount].rect;
            if (!r.Empty())
                CopyPixels(s.saved[savedCount]->Handle(), 0, 0, screen, r.left, r.top, r.Width(),
                           r.Height(), s.wineDisplay);
        }
        for (const Frame& f : frames) {
            if (f.rect.Empty()) continue;
            ClipScope clip(screen, f.rect);
            DrawFrame(screen, f, text, 0, 0);
        }
    } catch (...) {
        restore();
        ReportTickError(std::current_exception());
        return;
    }
    // The frame must be on the screen for the whole hold. Some display drivers (Wine's X11 one)
    // keep drawing requests queued until something waits on them: reading a pixel back makes
    // them go out before the thread sleeps. It may be seen from the moment they go out, so the
    // hold counts from there.
    const std::int64_t drawn = TheClock().Now();
    GdiFlush();
    for (const Frame& f : frames) {
        if (f.rect.Empty()) continue;
        GetPixel(screen, f.rect.left, f.rect.top);
        break;
    }
    HoldFrame(static_cast<int>(frames.size()), drawn, [&](bool composed) {
        restore();
        GdiFlush();
        // Read back so the restore has reached the screen when the hold ends (a composed
        // display shows it at its next present, which the hold waits for).
        if (!composed)
            for (const Frame& f : frames) {
                if (f.rect.Empty()) continue;
                GetPixel(screen, f.rect.left, f.rect.top);
                break;
            }
    });
}

void Flasher::ShowInWindows(const std::vector<Frame>& frames, const std::wstring& text) {
    Session& s = *session_;
    auto hideAll = [&] {
        for (auto& w : s.windows) w->Hide();
    };
    const Rect* shown = nullptr;
    std::int64_t drawn = 0;
    try {
        while (s.windows.size() < frames.size()) s.windows.push_back(std::make_unique<ui::OverlayWindow>());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            const Rect& r = f.rect;
            if (r.Empty()) continue;
            ui::OverlayWindow& window = *s.windows[i];
            HDC dc = window.Canvas(r.Width(), r.Height());
            // A text on no background lets what lies beneath show between its glyphs, which an
            // opaque window can only do with a copy of its own rectangle. A picture, and a text
            // on its background, cover their rectangle and need none.
            if (f.text && !f.opaque)
                CopyPixels(dc, 0, 0, s.canvas.Handle(), r.left, r.top, r.Width(), r.Height(), s.wineDisplay);
            DrawFrame(dc, f, text, -r.left, -r.top);
            window.Show(r.left, r.top, r.Width(), r.Height());
            if (!shown) shown = &r;
        }
        // The frame must be on the screen for the whole hold, which blocks this thread; it may
        // be seen from the moment it is shown, so the hold counts from there.
        drawn = TheClock().Now();
        if (s.wineDisplay && shown) ui::OverlayWindow::AwaitDisplay(s.canvas.Handle(), shown->left, shown->top);
    } catch (...) {
        hideAll();
        ReportTickError(std::current_exception());
        return;
    }
    HoldFrame(static_cast<int>(frames.size()), drawn, [&](bool composed) {
        hideAll();
        if (!composed && s.wineDisplay && shown) GetPixel(s.canvas.Handle(), shown->left, shown->top);
    });
}

void Flasher::HoldFrame(int monitors, std::int64_t drawn, const std::function<void(bool composed)>& remove) {
    const int ms = source_.HoldMilliseconds();
    FrameClock& clock = TheClock();
    Compositor& compositor = TheCompositor();
    const std::int64_t f = clock.Frequency();
    const bool window = session_->method == FrameMethod::Overlay;
    RecentSamples& removal = removal_[window ? 1 : 0];
    FrameRecord record;
    record.frame = ++frameNumber_;
    record.window = window;
    record.monitors = monitors;
    record.askedMs = ms;
    std::int64_t up = 0, down = 0;
    if (Hold) {
        up = clock.Now();
        Hold(ms);
        remove(false);
        down = clock.Now();
    } else if (compositor.Composed()) {
        // Seen from the present after the drawing, for whole refreshes: taken away midway through
        // the last of them, so the present after it shows the screen put back.
        compositor.Flush();
        Compositor::Present shown;
        const bool clocked = compositor.LastPresent(shown);
        up = clocked ? shown.vblank : clock.Now();
        const std::int64_t period =
            clocked ? shown.period : static_cast<std::int64_t>(compositor.RefreshPeriodMs() * f / 1000);
        const int n = RefreshCount(ms, period * 1000.0 / f);
        clock.WaitUntil(up + (2 * n - 1) * period / 2 - removal.Median());
        const std::int64_t removing = clock.Now();
        remove(true);
        removal.Add(clock.Now() - removing);
        compositor.Flush();
        Compositor::Present gone;
        if (clocked && compositor.LastPresent(gone)) {
            down = gone.vblank;
            record.refreshes = static_cast<int>(gone.refresh - shown.refresh);
        } else {
            down = clock.Now();
            record.refreshes = n;
        }
    } else {
        // Until the deadline on the counter, less what taking the frame away has been taking.
        up = drawn ? drawn : clock.Now();
        clock.WaitUntil(up + ms * f / 1000 - removal.Median());
        const std::int64_t removing = clock.Now();
        remove(false);
        down = clock.Now();
        removal.Add(down - removing);
    }
    if (!log_) return;
    record.upMs = up * 1000.0 / f;
    record.downMs = down * 1000.0 / f;
    try {
        log_->Write(record);
    } catch (...) {
        log_.reset();
        logPath_.clear();
        ReportTickError(std::current_exception());
    }
}

}  // namespace engine
