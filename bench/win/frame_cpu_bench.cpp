// The CPU a frame costs: the program flashing as a user runs it (its own timer, Interval 300,
// Long 17, a text of about 200 x 60), and in the same run the least a frame can cost: a loop
// doing only the same save, draw, hold and restore of the same rectangle (the screen copy), or
// only the same show, hold and hide of a window over it that paints the same text (the frame
// window). Both methods; the process's CPU time per frame and the wake-ups per frame. Starts
// from the settings it states and leaves none behind. Prints, asserts nothing.
#include "app/Main.h"
#include "app/Startup.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/TextPositionForm.h"
#include "engine/Flasher.h"
#include "engine/FrameClock.h"
#include "engine/Surfaces.h"
#include "ui/Application.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr char kSettingsKey[] = "Software\\Lumovant\\Vistrel";
constexpr int kFrames = 60;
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

// Runs body (which returns the frames it showed) and what it cost.
Cost Measure(const std::function<int()>& body) {
    const double cpu0 = CpuMs(), t0 = NowMs();
    Cost c;
    c.frames = body();
    c.cpuMs = CpuMs() - cpu0;
    c.wallMs = NowMs() - t0;
    return c;
}

void Report(const char* method, const char* what, const Cost& c) {
    std::printf("%-12s %-34s %6d %10.1f %12.2f %12.2f\n", method, what, c.frames, c.wallMs / 1000, c.cpuMs,
                c.frames ? c.cpuMs / c.frames : 0.0);
}

// The program's own flashing, from its Start button, for kFrames frames.
int ProgramFlashes() {
    engine::Flasher& flasher = MainForm->Flasher;
    int frames = 0;
    auto system = flasher.Monitors;  // asked once for each frame that is drawn
    flasher.Monitors = [&](bool every) {
        ++frames;
        return system(every);
    };
    MainForm->StartBtnClick();
    const double bound = NowMs() + 3.0 * kFrames * kIntervalMs;
    ui::Application::Instance().ProcessMessagesUntil([&] { return frames > kFrames || NowMs() > bound; });
    MainForm->StartBtnClick();
    flasher.Monitors = system;
    return frames - 1;  // the one that ended the wait was not yet held when it was counted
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
int FloorScreenCopy(const engine::Rect& r) {
    HDC screen = GetDC(nullptr);
    HDC saved = CreateCompatibleDC(screen);
    HBITMAP bits = CreateCompatibleBitmap(screen, r.Width(), r.Height());
    HGDIOBJ old = SelectObject(saved, bits);
    TextPicture text;
    double next = NowMs();
    for (int i = 0; i < kFrames; ++i) {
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
    return kFrames;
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
int FloorWindow(const engine::Rect& r) {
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
    for (int i = 0; i < kFrames; ++i) {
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
    return kFrames;
}

}  // namespace

int main() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);  // the defaults, whatever ran before
    app::StartUp(GetModuleHandleW(nullptr));
    MainForm->Hide();
    MainForm->IntervalEdit.SetValue(kIntervalMs);
    MainForm->DurationEdit.SetValue(kHoldMs);
    MainForm->TextRB.SetChecked(true);
    MainForm->FrameTextEdit.SetText(kText);
    MainForm->FontDialog.Font = ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1};
    TextPositionForm->GAlignCB.SetItemIndex(1);
    TextPositionForm->VAlignCB.SetItemIndex(1);
    ui::Application::Instance().ProcessMessages();
    std::printf("screen %d x %d; Interval %d ms, Long %d ms, the text \"Кадр 200\" in Arial 52 px; %d frames each\n",
                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), kIntervalMs, kHoldMs, kFrames);
    std::printf("%-12s %-34s %6s %10s %12s %12s\n", "method", "run", "frames", "seconds", "CPU ms", "CPU ms/frame");

    const Cost idle = Measure([] {
        IdleUntil(NowMs() + 3000);
        return 0;
    });
    std::printf("%-12s %-34s %6s %10.1f %12.2f\n", "-", "at rest, 3 s", "-", idle.wallMs / 1000, idle.cpuMs);

    struct Method {
        const char* name;
        ui::RadioButton* button;
        int (*floor)(const engine::Rect&);
    } methods[] = {{"screen copy", &OptionsForm->ScreenCopyRB, &FloorScreenCopy},
                   {"window", &OptionsForm->OverlayRB, &FloorWindow}};
    for (const Method& m : methods) {
        OptionsForm->ScreenCopyRB.SetChecked(m.button == &OptionsForm->ScreenCopyRB);
        OptionsForm->OverlayRB.SetChecked(m.button == &OptionsForm->OverlayRB);
        const Cost program = Measure(&ProgramFlashes);
        const engine::Rect r = MainForm->Flasher.FrameRects().empty() ? engine::Rect{0, 0, 200, 60}
                                                                      : MainForm->Flasher.FrameRects()[0];
        const Cost floor = Measure([&] { return m.floor(r); });
        char what[64];
        std::snprintf(what, sizeof what, "the program's tick, %dx%d", r.Width(), r.Height());
        Report(m.name, what, program);
        Report(m.name, "the floor: the same frame alone", floor);
        std::printf("%-12s %-34s %43.1f\n", m.name, "tick / floor", floor.cpuMs > 0 ? program.cpuMs / floor.cpuMs * floor.frames / std::max(program.frames, 1) : 0.0);
    }
    // Where the tick's own CPU goes, in parts measured alone.
    std::printf("the tick's parts alone, CPU ms each:\n");
    {
        engine::HoldTimer timer;
        const Cost waits = Measure([&] {
            for (int i = 0; i < kFrames; ++i) timer.WaitUntil(timer.Now() + kHoldMs * timer.Frequency() / 1000);
            return kFrames;
        });
        const Cost sleeps = Measure([&] {
            for (int i = 0; i < kFrames; ++i) Sleep(kHoldMs);
            return kFrames;
        });
        std::printf("  a %d ms wait on the hold's clock (the timer, then the spin): %.3f; Sleep(%d): %.3f\n", kHoldMs,
                    waits.cpuMs / kFrames, kHoldMs, sleeps.cpuMs / kFrames);
        constexpr int kReads = 2000;
        const Cost reads = Measure([&] {
            for (int i = 0; i < kReads; ++i) (void)MainForm->FrameOptionsNow();
            return kReads;
        });
        std::printf("  reading the frame's options from the windows: %.3f\n", reads.cpuMs / kReads);
        HDC screen = GetDC(nullptr);
        const Cost waits2 = Measure([&] {
            for (int i = 0; i < kReads; ++i) engine::AwaitDisplay(screen, {10, 10}, engine::DisplayChange::Drawn);
            return kReads;
        });
        std::printf("  a wait for the display (a pixel read back), twice a frame: %.3f\n", waits2.cpuMs / kReads);
        const Cost fonts = Measure([&] {
            LOGFONTW lf = ui::ToLogFont(ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1});
            for (int i = 0; i < kReads; ++i) {
                ui::UniqueFont font(CreateFontIndirectW(&lf));
                ui::SelectObjectScope sel(screen, font.Get());
                SIZE size{};
                GetTextExtentPoint32W(screen, kText, static_cast<int>(wcslen(kText)), &size);
            }
            return kReads;
        });
        std::printf("  a font made, chosen and the text measured, twice a frame: %.3f\n", fonts.cpuMs / kReads);
        ReleaseDC(nullptr, screen);
    }
    // The program's tick with its hold stood in by a plain Sleep: no spin at the hold's end.
    OptionsForm->ScreenCopyRB.SetChecked(true);
    OptionsForm->OverlayRB.SetChecked(false);
    MainForm->Flasher.Hold = [](int ms) { Sleep(static_cast<DWORD>(ms)); };
    Report("screen copy", "the tick, the hold a plain Sleep", Measure(&ProgramFlashes));
    MainForm->Flasher.Hold = nullptr;
    app::ShutDown();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);  // the exit saved the bench's settings
    return 0;
}
