// Figures of a frame tick on the real screen, without the hold: for the stretched default text,
// a text of about 200 x 60 and a picture fitted to the screen, the whole-screen copy (the old
// way, kept for reference), the copy of the frame's own rectangle as the engine makes it, the
// cheapest way found to copy that rectangle in this run, and the frame in a window of its own;
// then the fitting's measurements for texts of 2, 30 and 300 letters. Starts from the settings
// it states and leaves none behind. Prints, asserts nothing.
#include "../MedianTime.h"
#include "app/Main.h"
#include "app/Startup.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"
#include "ui/Application.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char kSettingsKey[] = "Software\\Lumovant\\Vistrel";
constexpr int kRuns = 30;

void Settle() {
    ui::Application::Instance().ProcessMessages();
    Sleep(50);
    ui::Application::Instance().ProcessMessages();
}

// A 640 x 480 bitmap file with a pattern, for the fitted picture.
std::wstring MakePicture() {
    wchar_t dir[MAX_PATH], name[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    GetTempFileNameW(dir, L"vb", 0, name);
    std::wstring path = std::wstring(name) + L".bmp";
    MoveFileW(name, path.c_str());
    const int w = 640, h = 480;
    std::vector<unsigned char> file(54 + w * h * 3);
    BITMAPFILEHEADER bf{0x4D42, static_cast<DWORD>(file.size()), 0, 0, 54};
    BITMAPINFOHEADER bi{sizeof(bi), w, h, 1, 24, BI_RGB};
    memcpy(file.data(), &bf, 14);
    memcpy(file.data() + 14, &bi, 40);
    for (int i = 0; i < w * h * 3; ++i) file[54 + i] = static_cast<unsigned char>(i * 7 + i / 1920);
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    CloseHandle(f);
    return path;
}

struct Scenario {
    const char* name;
    std::function<void()> set;
};

// Save and restore of rectangle r in bands of at most `bandBytes` (0: one call each).
double CopyMs(HDC screen, HDC saved, const engine::Rect& r, int bandBytes) {
    return MedianMs(kRuns, [&] {
        const int rows = engine::BandRows(r.Width(), r.Height(), 4, bandBytes);
        for (int y = 0; y < r.Height(); y += rows)
            BitBlt(saved, 0, y, r.Width(), std::min(rows, r.Height() - y), screen, r.left, r.top + y, SRCCOPY);
        for (int y = 0; y < r.Height(); y += rows)
            BitBlt(screen, r.left, r.top + y, r.Width(), std::min(rows, r.Height() - y), saved, 0, y, SRCCOPY);
        GdiFlush();
    });
}

}  // namespace

int main() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);  // the defaults, whatever ran before
    app::StartUp(GetModuleHandleW(nullptr));
    app::ProgramWindows().main->Hide();
    app::ProgramWindows().main->IntervalEdit.SetValue(9999);
    // The ticks come back to back: the flash limit, which would hold every fourth full-screen
    // frame back for the rest of its second, is off (frame_cpu_bench measures what it costs).
    app::ProgramWindows().options->FlashLimitCheck.SetChecked(false);
    Settle();
    engine::Flasher& flasher = app::ProgramWindows().main->Flasher;
    // No hold: the frame is taken away as soon as it is up.
    struct NoHold : engine::SystemFlasherCalls {
        void Hold(engine::FrameClock&, std::int64_t, int) override {}
    } noHold;
    ui::ScopedCalls<engine::FlasherCalls> noHolds(noHold);
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    std::printf("screen %d x %d\n", W, H);

    const std::wstring picture = MakePicture();
    std::vector<Scenario> scenarios = {
        {"stretched default text", [] {
             app::ProgramWindows().main->TextRB.SetChecked(true);
             app::ProgramWindows().main->PictRB.SetChecked(false);
             app::ProgramWindows().main->FrameTextEdit.SetText(L"Здесь должен быть ваш текст");
             app::ProgramWindows().textPosition->HAlignCB.SetItemIndex(3);
             app::ProgramWindows().textPosition->VAlignCB.SetItemIndex(1);
         }},
        {"text of about 200 x 60", [] {
             app::ProgramWindows().main->TextRB.SetChecked(true);
             app::ProgramWindows().main->PictRB.SetChecked(false);
             app::ProgramWindows().main->FrameTextEdit.SetText(L"Кадр 200");
             app::ProgramWindows().main->FontDialog.Font = ui::FontDesc{L"Arial", -52, ui::clBlack, 0, 1};
             app::ProgramWindows().textPosition->HAlignCB.SetItemIndex(1);
             app::ProgramWindows().textPosition->VAlignCB.SetItemIndex(1);
         }},
        {"picture fitted to the screen", [&] {
             app::ProgramWindows().main->TextRB.SetChecked(false);
             app::ProgramWindows().main->PictRB.SetChecked(true);
             app::ProgramWindows().main->PictPathEdit.SetText(picture);
             app::ProgramWindows().pictPosition->FitToScreenRB.SetChecked(true);
             app::ProgramWindows().pictPosition->OwnSizeRB.SetChecked(false);
         }},
    };

    std::printf("%-30s %-12s %10s %10s %10s %8s %10s %10s %8s\n", "frame", "rectangle", "screen ms",
                "rect ms", "cheapest", "rect/ch", "tick ms", "window ms", "scr/rect");
    for (const Scenario& sc : scenarios) {
        sc.set();
        app::ProgramWindows().options->ScreenCopyRB.SetChecked(true);
        flasher.Start();
        flasher.Tick();
        const engine::Rect r = flasher.FrameRects().empty() ? engine::Rect{} : flasher.FrameRects()[0];
        HDC screen = flasher.ScreenDC();
        engine::OffscreenPicture whole(screen, W, H), part(screen, std::max(r.Width(), 1), std::max(r.Height(), 1));
        const double wholeMs = CopyMs(screen, whole.Handle(), {0, 0, W, H}, 0);
        // The copies' pictures are new: their pages are touched once before anything is timed.
        CopyMs(screen, part.Handle(), r, 0);
        const double engineMs = MedianMs(kRuns, [&] {
            engine::CopyPixels(part.Handle(), 0, 0, screen, r.left, r.top, r.Width(), r.Height(), true);
            engine::CopyPixels(screen, r.left, r.top, part.Handle(), 0, 0, r.Width(), r.Height(), true);
            GdiFlush();
        });
        double cheapest = 1e9;
        int cheapestBand = 0;
        for (int band : {0, 16 << 10, 32 << 10, 64 << 10, 120 << 10, 256 << 10, 512 << 10, 1 << 20, 2 << 20}) {
            const double t = CopyMs(screen, part.Handle(), r, band);
            if (t < cheapest) cheapest = t, cheapestBand = band;
        }
        const double tickMs = MedianMs(kRuns, [&] { flasher.Tick(); GdiFlush(); });
        flasher.Stop();
        app::ProgramWindows().options->OverlayRB.SetChecked(true);
        flasher.Start();
        flasher.Tick();
        const double windowMs = MedianMs(kRuns, [&] { flasher.Tick(); GdiFlush(); });
        flasher.Stop();
        char rect[32];
        std::snprintf(rect, sizeof rect, "%dx%d", r.Width(), r.Height());
        std::printf("%-30s %-12s %10.2f %10.2f %10.2f %8.2f %10.2f %10.2f %8.1f   (cheapest: %s)\n", sc.name, rect,
                    wholeMs, engineMs, cheapest, engineMs / cheapest, tickMs, windowMs, wholeMs / engineMs,
                    cheapestBand ? (std::to_string(cheapestBand >> 10) + " KB bands").c_str() : "one call");
    }
    std::printf("screen ms: whole-screen save + restore; rect ms: the engine's save + restore of the frame's\n"
                "rectangle; tick ms: a whole tick with the screen copy; window ms: a whole tick in a window\n");
    app::ProgramWindows().options->ScreenCopyRB.SetChecked(true);

    // The fitting's measurements, with the frame's own font.
    app::ProgramWindows().main->TextRB.SetChecked(true);
    app::ProgramWindows().main->PictRB.SetChecked(false);
    ui::WindowDC screenDc(nullptr);
    ui::MemoryDC mem(screenDc.Get());
    for (int letters : {2, 30, 300}) {
        std::wstring text;
        for (int i = 0; i < letters; ++i) text.push_back(L"Абвгдежзик"[i % 10]);
        auto measure = [&](int h) {
            LOGFONTW lf = ui::ToLogFont(ui::FontDesc{L"Arial", h, ui::clBlack, 0, 1});
            ui::UniqueFont font(CreateFontIndirectW(&lf));
            ui::SelectObjectScope sel(mem.Get(), font.Get());
            SIZE s{};
            GetTextExtentPoint32W(mem.Get(), text.c_str(), static_cast<int>(text.size()), &s);
            return engine::TextSize{s.cx, s.cy};
        };
        engine::FitResult fit = engine::FitHeight(43, W, measure);
        engine::FitResult walk = engine::WalkFitHeight(43, W, measure);
        std::printf("fitted text, %3d letters: height %d, %d measurements (the walk: %d)\n", letters,
                    fit.height, fit.measurements, walk.measurements);
    }
    app::ShutDown();
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);  // the exit saved the bench's settings
    DeleteFileW(picture.c_str());
    return 0;
}
