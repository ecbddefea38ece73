// Figures of a frame tick on the real screen: the save, the draw and the restore (medians over
// many ticks), heap allocations during the save and the restore, and the measurements and time
// of a fitted frame for texts of 2, 30 and 300 letters. Prints, asserts nothing.
#include "app/Main.h"
#include "app/Startup.h"
#include "dialogs/TextPositionDlg.h"
#include "dialogs/TextSettingsDlg.h"
#include "engine/Flashing.h"
#include "settings/Registry.h"
#include "ui/Application.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

static std::atomic<long> g_allocations{0};
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Copy(HDC to, HDC from, const engine::Rect& r) {
    StretchBlt(to, r.left, r.top, r.Width(), r.Height(), from, r.left, r.top, r.Width(), r.Height(), SRCCOPY);
}

}  // namespace

int main() {
    // The figures are those of the default frame: no stored settings to start from (bench.sh
    // gives each run a fresh Wine prefix) and none left behind.
    if (settings::TRegistry().KeyExists(L"\\Software\\Lumovant\\Vistrel")) {
        std::fprintf(stderr, "stored settings found: run the tick benchmark in a fresh Wine prefix\n");
        return 1;
    }
    app::StartUp(GetModuleHandleW(nullptr));
    MainForm->Hide();
    engine::Start();
    const int ticks = 30;
    HDC screen = engine::ScreenCanvas->Handle();
    HDC saved = engine::SavedScreen->Handle();
    std::printf("screen %d x %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

    // The tick's three steps, one after the other as the tick runs them, without the hold.
    std::vector<double> save, draw, restore;
    long allocations = 0;
    for (int i = 0; i < ticks; ++i) {
        engine::Rect area = engine::CurrentFrameArea();
        long a0 = g_allocations;
        auto t0 = Clock::now();
        Copy(saved, screen, area);
        GdiFlush();
        auto t1 = Clock::now();
        allocations += g_allocations - a0;
        engine::DrawTextFrame();
        GdiFlush();
        auto t2 = Clock::now();
        a0 = g_allocations;
        Copy(screen, saved, area);
        GdiFlush();
        auto t3 = Clock::now();
        allocations += g_allocations - a0;
        save.push_back(Ms(t1 - t0));
        draw.push_back(Ms(t2 - t1));
        restore.push_back(Ms(t3 - t2));
    }
    std::printf("tick (default frame), medians of %d: save %.2f ms, draw %.2f ms, restore %.2f ms\n",
                ticks, Median(save), Median(draw), Median(restore));
    std::printf("heap allocations during %d saves and restores: %ld\n", ticks, allocations);

    const int W = GetSystemMetrics(SM_CXSCREEN);
    for (int letters : {2, 30, 300}) {
        std::wstring text;
        for (int i = 0; i < letters; ++i) text.push_back(L"Абвгдежзик"[i % 10]);
        MainForm->FrameTextEdit.SetText(text);
        // The measurements of the search, counted with the frame's own font.
        engine::ScreenCanvas->SetFont(ui::ToLogFont(ui::FontDesc{L"Arial", 43, ui::clBlack, 0, 1}));
        auto measure = [&](int h) {
            engine::ScreenCanvas->SetFont(ui::ToLogFont(ui::FontDesc{L"Arial", h, ui::clBlack, 0, 1}));
            SIZE s = engine::ScreenCanvas->Measure(text);
            return engine::TextSize{s.cx, s.cy};
        };
        engine::FitResult fit = engine::FitHeight(43, W, measure);
        engine::FitResult walk = engine::WalkFitHeight(43, W, measure);
        std::vector<double> frame;
        for (int i = 0; i < ticks; ++i) {
            auto t0 = Clock::now();
            engine::DrawTextFrame();
            GdiFlush();
            frame.push_back(Ms(Clock::now() - t0));
            Copy(screen, saved, engine::CurrentFrameArea());
        }
        std::printf("fitted frame, %3d letters: height %d, %d measurements (the walk: %d), draw %.2f ms (median of %d)\n",
                    letters, fit.height, fit.measurements, walk.measurements, Median(frame), ticks);
    }
    engine::Stop();
    // No app::ShutDown: the windows would save the texts set above as the user's settings.
    // The process's end takes them away.
    return 0;
}
