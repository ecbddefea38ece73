// The CPU a frame costs: the program flashing as a user runs it (its own timer, Interval 300,
// Long 17, a text of about 200 x 60), and in the same run the least a frame can cost: a loop
// doing only the same save, draw, hold and restore of the same rectangle (the screen copy), or
// only the same show, hold and hide of a window over it that paints the same text (the frame
// window). Both methods, in rounds that take the tick and the floor in turn, since the machine's
// load changes while it runs; then the tick's parts alone. Prints the process's CPU per frame as
// the system counts it (in steps of its clock); run by frame_cpu.py, which reads each thread's
// CPU to the nanosecond from outside at the marks this prints, it waits at each mark for the
// reading. Starts from the settings it states and leaves none behind. Asserts nothing.
//
//   vistrel_framecpu.exe [FRAMES [ROUNDS [watched [ladder]]]]
//
// With `ladder`, each round also runs the screen copy's floor with the tick's steps added one
// by one (the display waits, the hold's clock, the options read, the monitors asked, the text's
// fonts and measures, the timer restarted), each as the tick does it, at the frame's slot.
#include "app/Main.h"
#include "app/Startup.h"
#include "dialogs/MaskForm.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/TextPositionForm.h"
#include "engine/Flasher.h"
#include "engine/FrameClock.h"
#include "engine/Surfaces.h"
#include "ui/Application.h"
#include "ui/Error.h"
#include "ui/Graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr char kSettingsKey[] = "Software\\Lumovant\\Vistrel";
constexpr int kIntervalMs = 300;
constexpr int kHoldMs = 17;
constexpr wchar_t kText[] = L"Кадр 200";

// The process's CPU time, user and kernel, in milliseconds.
double CpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](FILETIME t) { return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

double NowMs() {
    LARGE_INTEGER c, f;
    QueryPerformanceCounter(&c);
    QueryPerformanceFrequency(&f);
    return c.QuadPart * 1000.0 / f.QuadPart;
}

struct Cost {
    int frames = 0;
    double cpuMs = 0, wallMs = 0;
};

// How a run is measured: the process's own CPU clock, and when watched from outside, a mark
// before and after it at which the watcher reads the threads' CPU (this waits for its answer).
class Meter {
public:
    explicit Meter(bool watched) : watched_(watched) {}

    void Begin(const char* label) {
        Mark("@begin", label, 0);
        cpu0_ = CpuMs();
        t0_ = NowMs();
    }
    Cost End(const char* label, int count) {
        Cost c;
        c.frames = count;
        c.cpuMs = CpuMs() - cpu0_;
        c.wallMs = NowMs() - t0_;
        Mark("@end", label, count);
        return c;
    }
    // Runs body (which returns the frames, or calls, it made) and what it cost.
    Cost Measure(const char* label, const std::function<int()>& body) {
        Begin(label);
        const int count = body();
        return End(label, count);
    }

private:
    void Mark(const char* what, const char* label, int count) {
        if (!watched_) return;
        std::printf("%s %s %d\n", what, label, count);
        std::fflush(stdout);
        std::fprintf(stderr, "%s %s %d\n", what, label, count);  // among a trace of the Wine server's calls
        char answer[16];
        if (!std::fgets(answer, sizeof answer, stdin)) watched_ = false;
    }
    bool watched_;
    double cpu0_ = 0, t0_ = 0;
};

void Report(const char* method, const char* what, const Cost& c) {
    std::printf("%-12s %-34s %6d %10.1f %12.2f %12.2f\n", method, what, c.frames, c.wallMs / 1000, c.cpuMs,
                c.frames ? c.cpuMs / c.frames : 0.0);
    std::fflush(stdout);
}

// The Flasher's calls as the system's, with each frame's hold counted as it begins; with
// `sleep`, the hold a plain Sleep (no clock, no spin at its end).
class CountedHolds : public engine::SystemFlasherCalls {
public:
    std::function<void()> onHold;
    bool sleep = false;
    void Hold(engine::FrameClock& clock, std::int64_t until, int ms) override {
        // A mask's hold (of another length) is no frame of its own.
        if (onHold && ms == kHoldMs) onHold();
        if (sleep) Sleep(static_cast<DWORD>(ms));
        else SystemFlasherCalls::Hold(clock, until, ms);
    }
};

// The program's own flashing, from its Start button: `count` whole ticks, measured from the
// first frame's hold to the hold of the frame after the last, so Start and Stop are not in it.
Cost ProgramFlashes(Meter& meter, const char* label, int count, bool sleep = false) {
    int frames = 0;
    Cost cost;
    CountedHolds calls;
    calls.sleep = sleep;
    calls.onHold = [&] {
        if (frames == 0) meter.Begin(label);
        if (frames == count) cost = meter.End(label, count);
        ++frames;
    };
    ui::ScopedCalls<engine::FlasherCalls> counting(calls);
    app::ProgramWindows().main->StartButtonClick();
    const double bound = NowMs() + 3.0 * (count + 1) * kIntervalMs;
    ui::Application::Instance().ProcessMessagesUntil([&] { return frames > count || NowMs() > bound; });
    app::ProgramWindows().main->StartButtonClick();
    if (frames == 0) meter.Begin(label);  // no frame came: the run is reported empty
    if (frames <= count) cost = meter.End(label, std::max(frames - 1, 0));
    return cost;
}

// A white 24-bit BMP of the screen's size in the temporary folder, for the full-screen flash.
std::wstring MakeWhitePicture(int w, int h) {
    wchar_t dir[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"vf", 0, name);
    const std::wstring path = std::wstring(name) + L".bmp";
    MoveFileW(name, path.c_str());
    const int row = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> file(54 + static_cast<size_t>(row) * h, 0xFF);
    BITMAPFILEHEADER bf{0x4D42, static_cast<DWORD>(file.size()), 0, 0, 54};
    BITMAPINFOHEADER bi{sizeof(bi), w, h, 1, 24, BI_RGB};
    memcpy(file.data(), &bf, 14);
    memcpy(file.data() + 14, &bi, 40);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    CloseHandle(f);
    return path;
}

// Waits as the timer's loop of a minimal program would: messages handled, no spinning.
void IdleUntil(double when) {
    for (;;) {
        const double left = when - NowMs();
        if (left <= 0) return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
        ui::Application::Instance().ProcessMessages();
    }
}

// The text as the program draws it: its font, black on no background, at the rectangle.
struct TextPicture {
    HFONT font;
    explicit TextPicture() {
        LOGFONTW lf = ui::ToLogFont(ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1});
        font = CreateFontIndirectW(&lf);
    }
    ~TextPicture() { DeleteObject(font); }
    void Draw(HDC dc, int x, int y) const {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        ExtTextOutW(dc, x, y, 0, nullptr, kText, static_cast<UINT>(wcslen(kText)), nullptr);
        SelectObject(dc, old);
    }
};

// The floor of the screen copy: save the rectangle, draw, hold, put it back.
int FloorScreenCopy(const engine::Rect& r, int count) {
    HDC screen = GetDC(nullptr);
    HDC saved = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, r.Width(), r.Height());
    HGDIOBJ old = SelectObject(saved, bits);
    TextPicture text;
    double next = NowMs();
    for (int i = 0; i < count; ++i) {
        next += kIntervalMs;
        IdleUntil(next);
        BitBlt(saved, 0, 0, r.Width(), r.Height(), screen, r.left, r.top, SRCCOPY);
        text.Draw(screen, r.left, r.top);
        GdiFlush();
        Sleep(kHoldMs);
        BitBlt(screen, r.left, r.top, r.Width(), r.Height(), saved, 0, 0, SRCCOPY);
        GdiFlush();
    }
    SelectObject(saved, old);
    DeleteObject(bits);
    DeleteDC(saved);
    ReleaseDC(nullptr, screen);
    return count;
}

// The floor of the screen copy with the tick's own steps added one by one, up to `steps`, each
// frame at its slot as the tick's are: what each step costs where the tick does it, among other
// programs' work, rather than alone in a loop.
enum LadderStep {
    kDisplayWaits = 1,  // the waits for the display after the drawing and the restore
    kHoldClock,         // the hold on the hold's clock instead of a Sleep
    kOptions,           // the frame's options read from the windows
    kMonitors,          // the monitors asked (as the tick does: the system's as last read)
    kTextWork,          // the font made and measured, the ink's reach, the line's extents, the clip
    kTimerRestart,      // the timer restarted for the next slot
    kLadderSteps = kTimerRestart
};
const char* const kLadderNames[] = {"floor", "+display-waits", "+hold-clock", "+options-read",
                                    "+monitors-asked", "+text-work", "+timer-restarted"};

// The monitors as the tick takes them: the system's as last read, until the display changes.
class LastRead {
public:
    const std::vector<engine::Monitor>& Get(bool everyMonitor) {
        if (!known_) list_ = engine::SystemMonitors(everyMonitor);
        known_ = true;
        return list_;
    }

private:
    std::vector<engine::Monitor> list_;
    bool known_ = false;
};

int Ladder(const engine::Rect& r, int count, int steps) {
    LastRead monitors;
    HDC screen = GetDC(nullptr);
    HDC saved = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, r.Width(), r.Height());
    HGDIOBJ old = SelectObject(saved, bits);
    TextPicture text;
    engine::DwmCompositor dwm;
    engine::HoldTimer clock(engine::ChooseDisplayTraits(engine::SystemDisplayReport(dwm)).waitByDelay);
    const LOGFONTW lf = ui::ToLogFont(ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1});
    const POINT at{r.left, r.top};
    HWND timerWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    int ends[16];
    double next = NowMs();
    for (int i = 0; i < count; ++i) {
        next += kIntervalMs;
        IdleUntil(next);
        if (steps >= kOptions) (void)app::ProgramWindows().main->FrameOptionsNow();
        if (steps >= kMonitors) (void)monitors.Get(false);
        HFONT made = nullptr;
        if (steps >= kTextWork) {
            made = CreateFontIndirectW(&lf);
            HGDIOBJ was = SelectObject(screen, made);
            SIZE size{};
            GetTextExtentPoint32W(screen, kText, static_cast<int>(wcslen(kText)), &size);
            TEXTMETRICW metrics{};
            GetTextMetricsW(screen, &metrics);
            const UINT n = GetOutlineTextMetricsW(screen, 0, nullptr);
            std::vector<std::uint8_t> buffer(n);
            GetOutlineTextMetricsW(screen, n, reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data()));
            SelectObject(screen, was);
        }
        BitBlt(saved, 0, 0, r.Width(), r.Height(), screen, r.left, r.top, SRCCOPY);
        if (steps >= kTextWork) {
            engine::ClipScope clip(screen, r);
            ui::UniqueFont font(CreateFontIndirectW(&lf));
            ui::SelectObjectScope select(screen, font.Get());
            SetTextColor(screen, RGB(0, 0, 0));
            SetBkMode(screen, TRANSPARENT);
            SetTextAlign(screen, TA_LEFT | TA_TOP | TA_NOUPDATECP);
            SIZE whole{};
            GetTextExtentExPointW(screen, kText, static_cast<int>(wcslen(kText)), 0, nullptr, ends, &whole);
            TEXTMETRICW metrics{};
            GetTextMetricsW(screen, &metrics);
            TextOutW(screen, r.left, r.top, kText, static_cast<int>(wcslen(kText)));
        } else {
            text.Draw(screen, r.left, r.top);
        }
        if (steps >= kDisplayWaits) engine::AwaitDisplay(screen, at, engine::DisplayChange::Drawn);
        else GdiFlush();
        if (steps >= kHoldClock) clock.WaitUntil(clock.Now() + kHoldMs * clock.Frequency() / 1000);
        else Sleep(kHoldMs);
        BitBlt(screen, r.left, r.top, r.Width(), r.Height(), saved, 0, 0, SRCCOPY);
        if (steps >= kDisplayWaits) engine::AwaitDisplay(screen, at, engine::DisplayChange::Drawn);
        else GdiFlush();
        if (made) DeleteObject(made);
        // As the tick asks for the next one (the running timer set again); this one never comes.
        if (steps >= kTimerRestart) SetTimer(timerWindow, 1, 100000, nullptr);
    }
    KillTimer(timerWindow, 1);
    DestroyWindow(timerWindow);
    SelectObject(saved, old);
    DeleteObject(bits);
    DeleteDC(saved);
    ReleaseDC(nullptr, screen);
    return count;
}

LRESULT CALLBACK FloorWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        reinterpret_cast<const TextPicture*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))->Draw(dc, 0, 0);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The floor of the frame window: a top-most window that takes no input, shown over the
// rectangle for the hold and hidden again.
int FloorWindow(const engine::Rect& r, int count) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FloorFrame";
    RegisterClassW(&wc);
    TextPicture text;
    HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT,
                             wc.lpszClassName, L"", WS_POPUP, r.left, r.top, r.Width(), r.Height(), nullptr,
                             nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&text));
    double next = NowMs();
    for (int i = 0; i < count; ++i) {
        next += kIntervalMs;
        IdleUntil(next);
        ShowWindow(w, SW_SHOWNOACTIVATE);
        UpdateWindow(w);
        GdiFlush();
        Sleep(kHoldMs);
        ShowWindow(w, SW_HIDE);
        ui::Application::Instance().ProcessMessages();  // what lay beneath repaints
    }
    DestroyWindow(w);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
    return count;
}

void ChooseMethod(bool window) {
    app::ProgramWindows().options->ScreenCopyRB.SetChecked(!window);
    app::ProgramWindows().options->OverlayRB.SetChecked(window);
}

// Where the tick's own CPU goes: each of its parts alone, `calls` times, CPU ms per call.
void Parts(Meter& meter, int calls) {
    std::printf("the tick's parts alone, CPU ms a call as the process counts it (frame_cpu.py reads them exactly):\n");
    auto part = [&](const char* label, int n, const std::function<void()>& body) {
        const Cost c = meter.Measure(label, [&] {
            for (int i = 0; i < n; ++i) body();
            return n;
        });
        std::printf("  %-44s %8.4f\n", label, c.cpuMs / n);
        std::fflush(stdout);
    };
    const int frames = std::max(calls / 20, 20);
    // The hold's clock both ways: on the waitable timer, and by the thread's own delay.
    for (bool delay : {false, true}) {
        engine::HoldTimer timer(delay);
        const std::string way = delay ? "by-thread-delay" : "on-the-timer";
        part(("part/hold-17ms-" + way).c_str(), frames, [&] { timer.WaitUntil(timer.Now() + kHoldMs * timer.Frequency() / 1000); });
        part(("part/wait-5ms-for-the-slot-" + way).c_str(), frames, [&] { timer.WaitAbout(timer.Now() + 5 * timer.Frequency() / 1000); });
    }
    part("part/Sleep-17ms", frames, [] { Sleep(kHoldMs); });
    part("part/reading-the-options", calls, [] { (void)app::ProgramWindows().main->FrameOptionsNow(); });
    {
        LastRead monitors;
        part("part/the-monitors-as-last-read", calls, [&] { (void)monitors.Get(false); });
    }
    part("part/the-monitors-read-from-the-system", calls, [] { (void)engine::SystemMonitors(false); });
    {
        engine::DwmCompositor dwm;
        part("part/the-display's-traits-found", 20, [&] { (void)engine::SystemDisplayReport(dwm); });
    }
    app::ProgramWindows().main->EnableTicks(true);  // ticks with flashing off draw nothing
    part("part/timer-restarted", calls, [] { app::ProgramWindows().main->NextTickIn(kIntervalMs); });
    app::ProgramWindows().main->EnableTicks(false);
    HDC screen = GetDC(nullptr);
    part("part/display-wait", calls, [&] { engine::AwaitDisplay(screen, {10, 10}, engine::DisplayChange::Drawn); });
    part("part/GdiFlush", calls, [] { GdiFlush(); });
    const LOGFONTW lf = ui::ToLogFont(ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1});
    part("part/font-made-chosen-text-measured", calls, [&] {
        ui::UniqueFont font(CreateFontIndirectW(&lf));
        ui::SelectObjectScope sel(screen, font.Get());
        SIZE size{};
        GetTextExtentPoint32W(screen, kText, static_cast<int>(wcslen(kText)), &size);
    });
    {
        ui::UniqueFont font(CreateFontIndirectW(&lf));
        ui::SelectObjectScope sel(screen, font.Get());
        part("part/ink-reach-metrics", calls, [&] {
            TEXTMETRICW metrics{};
            GetTextMetricsW(screen, &metrics);
            const UINT size = GetOutlineTextMetricsW(screen, 0, nullptr);
            std::vector<std::uint8_t> buffer(size);
            GetOutlineTextMetricsW(screen, size, reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data()));
        });
        part("part/line-extents-and-metrics", calls, [&] {
            int ends[16];
            SIZE whole{};
            GetTextExtentExPointW(screen, kText, static_cast<int>(wcslen(kText)), 0, nullptr, ends, &whole);
            TEXTMETRICW metrics{};
            GetTextMetricsW(screen, &metrics);
        });
        part("part/clip-set-and-cleared", calls, [&] {
            engine::ClipScope clip(screen, engine::Rect{500, 480, 700, 540});
        });
    }
    ReleaseDC(nullptr, screen);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    Meter meter(argc > 3 && std::strcmp(argv[3], "watched") == 0);
    const bool ladder = argc > 4 && std::strcmp(argv[4], "ladder") == 0;
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);  // the defaults, whatever ran before
    // The flashing's warning is confirmed at every Start that would ask.
    struct Confirmed : ui::SystemMessageBoxCalls {
        bool Confirm(const std::wstring&) override { return true; }
    } confirmed;
    ui::ScopedCalls<ui::MessageBoxCalls> confirmedSeam(confirmed);
    app::StartUp(GetModuleHandleW(nullptr));
    app::ProgramWindows().main->Hide();
    app::ProgramWindows().main->IntervalEdit.SetValue(kIntervalMs);
    app::ProgramWindows().main->DurationEdit.SetValue(kHoldMs);
    app::ProgramWindows().main->TextRB.SetChecked(true);
    app::ProgramWindows().main->FrameTextEdit.SetText(kText);
    app::ProgramWindows().main->FontDialog.Font = ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1};
    app::ProgramWindows().textPosition->HAlignCB.SetItemIndex(1);
    app::ProgramWindows().textPosition->VAlignCB.SetItemIndex(1);
    ui::Application::Instance().ProcessMessages();
    std::printf("screen %d x %d; Interval %d ms, Long %d ms, the text \"Кадр 200\" in Arial 52 px; %d frames a run, %d rounds\n",
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kIntervalMs, kHoldMs, frames, rounds);
    {
        engine::DwmCompositor dwm;
        const engine::DisplayReport found = engine::SystemDisplayReport(dwm);
        const engine::DisplayTraits traits = engine::ChooseDisplayTraits(found);
        std::printf("the display found at Start: composed %s, the timer %.3f ms late, the delay %.3f ms late; "
                    "display waits %s, copies in bands %s, the hold by %s\n",
                    found.composed ? "yes" : "no", found.timerLateMs, found.delayLateMs,
                    traits.queuesDrawing ? "yes" : "no", traits.copiesInBands ? "yes" : "no",
                    traits.waitByDelay ? "the thread's delay" : "the timer");
    }
    std::printf("%-12s %-34s %6s %10s %12s %12s\n", "method", "run", "frames", "seconds", "CPU ms", "CPU ms/frame");

    const Cost idle = meter.Measure("at-rest-3s", [] {
        IdleUntil(NowMs() + 3000);
        return 1;
    });
    std::printf("%-12s %-34s %6s %10.1f %12.2f\n", "-", "at rest, 3 s", "-", idle.wallMs / 1000, idle.cpuMs);

    struct Method {
        const char* name;
        const char* label;
        bool window;
        int (*floor)(const engine::Rect&, int);
    } methods[] = {{"screen copy", "screen-copy", false, &FloorScreenCopy}, {"window", "frame-window", true, &FloorWindow}};
    // Each round runs the tick and the floor of each method in turn, the floor first every other
    // round; the floor copies the rectangle the tick covered.
    engine::Rect rects[2] = {{0, 0, 200, 60}, {0, 0, 200, 60}};
    for (int round = 0; round < rounds; ++round) {
        for (const Method& m : methods) {
            ChooseMethod(m.window);
            engine::Rect& r = rects[m.window ? 1 : 0];
            auto tick = [&] {
                const std::string label = std::string(m.label) + "/the-program's-tick";
                const Cost c = ProgramFlashes(meter, label.c_str(), frames);
                const auto& rects = app::ProgramWindows().main->Flasher.FrameRects();
                if (!rects.empty()) r = rects[0];
                char what[64];
                std::snprintf(what, sizeof what, "the program's tick, %dx%d", r.Width(), r.Height());
                Report(m.name, what, c);
            };
            auto floor = [&] {
                const std::string label = std::string(m.label) + "/the-floor";
                Report(m.name, "the floor: the same frame alone",
                       meter.Measure(label.c_str(), [&] { return m.floor(r, frames); }));
            };
            if (round % 2 == 0) {
                tick();
                floor();
            } else {
                floor();
                tick();
            }
        }
        if (!ladder) continue;
        // The screen copy's floor with the tick's steps added one by one, then the tick again.
        ChooseMethod(false);
        for (int steps = 1; steps <= kLadderSteps; ++steps) {
            const std::string label = std::string("screen-copy/") + kLadderNames[steps];
            Report("screen copy", kLadderNames[steps],
                   meter.Measure(label.c_str(), [&] { return Ladder(rects[0], frames, steps); }));
        }
    }
    // A white picture over the whole screen: a flash, sampled against what it covers, and with
    // the limit on held back to three a second (the wait is on the timer, not the CPU); the same
    // frames with the limit off.
    {
        auto& main = *app::ProgramWindows().main;
        const std::wstring white = MakeWhitePicture(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        main.PictPathEdit.SetText(white);
        main.TextRB.SetChecked(false);
        main.PictRB.SetChecked(true);
        for (const Method& m : methods) {
            ChooseMethod(m.window);
            for (bool limit : {false, true}) {
                app::ProgramWindows().options->FlashLimitCheck.SetChecked(limit);
                const std::string label =
                    std::string(m.label) + "/whole-screen-white,-limit-" + (limit ? "on" : "off");
                Report(m.name, limit ? "whole-screen white, the limit on" : "whole-screen white, the limit off",
                       ProgramFlashes(meter, label.c_str(), frames));
            }
        }
        app::ProgramWindows().options->FlashLimitCheck.SetChecked(true);
        main.PictRB.SetChecked(false);
        main.TextRB.SetChecked(true);
        DeleteFileW(white.c_str());
    }
    // The same text followed by a mask of 50 ms, other letters in its font and colours, by each
    // method: the mask is made with the frame and shown in one change after its hold.
    {
        TMaskForm& mask = *app::ProgramWindows().mask;
        mask.NoMaskRB.SetChecked(false);
        mask.FromFrameRB.SetChecked(true);
        mask.MaskDurationEdit.SetValue(50);
        mask.OkButtonClick();
        for (const Method& m : methods) {
            ChooseMethod(m.window);
            const std::string label = std::string(m.label) + "/the-tick-with-a-pattern-mask-of-50-ms";
            Report(m.name, "the tick with a pattern mask, 50 ms", ProgramFlashes(meter, label.c_str(), frames));
        }
        mask.FromFrameRB.SetChecked(false);
        mask.NoMaskRB.SetChecked(true);
        mask.OkButtonClick();
    }
    // The program's tick with its hold stood in by a plain Sleep: no clock, no spin at the hold's end.
    ChooseMethod(false);
    Report("screen copy", "the tick, the hold a plain Sleep",
           ProgramFlashes(meter, "screen-copy/the-tick,-the-hold-a-Sleep", frames, true));
    Parts(meter, 2000);
    app::ShutDown();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);  // the exit saved the bench's settings
    return 0;
}
