#include "Flasher.h"

#include "../ui/Error.h"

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

int ScreenDpi() {
    ui::WindowDC screen(nullptr);
    return screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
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

Flasher::Flasher(FlashSource& source)
    : Hold([](int ms) { Sleep(static_cast<DWORD>(ms)); }), Monitors(&SystemMonitors), source_(source) {}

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
        s.baseDpi = ScreenDpi();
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

void Flasher::Tick() {
    if (!session_) return;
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
    // them go out before the thread sleeps.
    GdiFlush();
    for (const Frame& f : frames) {
        if (f.rect.Empty()) continue;
        GetPixel(screen, f.rect.left, f.rect.top);
        break;
    }
    Hold(source_.HoldMilliseconds());
    restore();
}

void Flasher::ShowInWindows(const std::vector<Frame>& frames, const std::wstring& text) {
    Session& s = *session_;
    auto hideAll = [&] {
        for (auto& w : s.windows) w->Hide();
    };
    const Rect* shown = nullptr;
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
        // The frame must be on the screen for the whole hold, which blocks this thread.
        if (s.wineDisplay && shown) ui::OverlayWindow::AwaitDisplay(s.canvas.Handle(), shown->left, shown->top);
    } catch (...) {
        hideAll();
        ReportTickError(std::current_exception());
        return;
    }
    Hold(source_.HoldMilliseconds());
    hideAll();
}

}  // namespace engine
