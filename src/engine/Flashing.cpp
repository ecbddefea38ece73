#include "Flashing.h"

#include "../app/Main.h"
#include "../dialogs/TextSettingsDlg.h"
#include "../ui/Error.h"
#include "../ui/SpinRules.h"

namespace engine {

bool Running = false;
std::unique_ptr<ScreenSurface> ScreenCanvas;
std::unique_ptr<OffscreenPicture> SavedScreen;
std::unique_ptr<Picture> FramePicture;
bool TextFromFile = false;
TextFile FrameTextFile;
FolderCycle FolderSearch;

std::function<void(int)> Hold = [](int ms) { Sleep(static_cast<DWORD>(ms)); };

namespace {

void FreeObjects() {
    FramePicture.reset();
    SavedScreen.reset();
    ScreenCanvas.reset();  // gives the screen's device context back
}

// A failing tick shows its error, but never while an earlier tick's error box is still open:
// the box's own message loop runs the next ticks, and a lasting cause would stack boxes.
void ReportTickError(std::exception_ptr error) {
    static bool boxOpen = false;
    if (boxOpen) return;
    boxOpen = true;
    ui::Guarded([&] { std::rethrow_exception(error); });
    boxOpen = false;
}

// Keeps the drawing of a frame inside the area that the restore paints back.
class ClipScope {
public:
    ClipScope(HDC dc, const Rect& r) : dc_(dc) { IntersectClipRect(dc, r.left, r.top, r.right, r.bottom); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;
    ~ClipScope() { SelectClipRgn(dc_, nullptr); }

private:
    HDC dc_;
};

void Copy(HDC to, HDC from, const Rect& r) {
    StretchBlt(to, r.left, r.top, r.Width(), r.Height(), from, r.left, r.top, r.Width(), r.Height(),
               SRCCOPY);
}

}  // namespace

void Start() {
    TMainForm& main = *MainForm;
    try {
        ScreenCanvas = std::make_unique<ScreenSurface>();
        const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
        SavedScreen = std::make_unique<OffscreenPicture>(ScreenCanvas->Handle(), w, h);
        FramePicture = std::make_unique<Picture>(WhitePicture(ScreenCanvas->Handle(), w, h));
        // Name and choice are taken now; changing them while flashing counts at the next Start.
        std::wstring path = TextSettingsForm->TextFileEdit.Text();
        if (TextSettingsForm->TextFileCheck.Checked() && FileExists(path)) {
            FrameTextFile.Open(path);
            TextFromFile = true;
        } else {
            TextFromFile = false;
        }
        PreloadPicture();
        FolderSearch.Restart();
        main.MainTimer.SetEnabled(true);
    } catch (...) {
        // Clean-up only: the failure itself goes on to the error box.
        FolderSearch.Close();
        FrameTextFile.Close();
        main.MainTimer.SetEnabled(false);
        FreeObjects();
        throw;
    }
    Running = true;
    main.StartBtn.SetText(L"Стоп");
}

void Stop() {
    TMainForm& main = *MainForm;
    FolderSearch.Close();
    if (TextFromFile && FrameTextFile.IsOpen()) FrameTextFile.Close();
    main.MainTimer.SetEnabled(false);
    Running = false;
    main.StartBtn.SetText(L"Старт");
    FreeObjects();
}

void ResetForNewMainWindow() {
    FolderSearch.Close();
    FrameTextFile.Close();
    FreeObjects();
    Running = false;
}

int HoldMilliseconds() {
    const ui::SpinEdit& box = MainForm->LongEdit;
    return ui::spin::Clamp(box.Value(), box.MinValue(), box.MaxValue());
}

Rect CurrentFrameArea() {
    Rect desktop{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    desktop.right = desktop.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    desktop.bottom = desktop.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return FrameArea(desktop, SavedScreen->Width(), SavedScreen->Height(),
                     GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

void FrameTick() {
    if (!ScreenCanvas || !SavedScreen) return;
    TMainForm& main = *MainForm;
    HDC screen = ScreenCanvas->Handle();
    // The same area is painted back even if the screen changes during the hold.
    const Rect area = CurrentFrameArea();
    Copy(SavedScreen->Handle(), screen, area);
    try {
        ClipScope clip(screen, area);
        if (main.TextRB.Checked()) DrawTextFrame();
        if (main.PictRB.Checked()) DrawPictureFrame();
    } catch (...) {
        // The frame was not drawn: no hold and no restore; flashing goes on.
        ReportTickError(std::current_exception());
        return;
    }
    // The frame must be on the screen for the whole hold. Some display drivers (Wine's X11 one)
    // keep drawing requests queued until something waits on them: reading a pixel back makes
    // them go out before the thread sleeps.
    GdiFlush();
    GetPixel(screen, area.left, area.top);
    Hold(HoldMilliseconds());
    Copy(screen, SavedScreen->Handle(), area);
}

}  // namespace engine
