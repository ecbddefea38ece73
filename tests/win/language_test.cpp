// The program in English and in Russian: every window's texts in English, every window at its
// design size scaled to the display's pixels per inch (96, 120, 144, 192 and 240, and again after
// the system says the window is on a monitor of another setting) with every control inside it
// and every text of either language inside its control, the stored choice and the command line's
// switch that overrides it for one run.
#include "ProgramFixture.h"

#include "core/resources/Languages.h"
#include "app/Background.h"
#include "app/Help.h"
#include "app/TrayIcon.h"
#include "dialogs/MaskForm.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "ui/Graphics.h"
#include "ui/ImageComboBox.h"
#include "ui/Screen.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace testing_support;

// How a control lays its text out, for the room its text has.
enum class Kind {
    Box,     // a check box or radio button: the box takes 18 pixels
    Button,  // a push button: the edges take 8
    Group,   // a group box's caption: 8 from each edge
    Label,   // the whole width
    Wraps,   // a caption that wraps onto more lines within the control's height (a box's 18 off)
    List,    // a list's items beside their 16-pixel pictures, with the drop-down arrow
};

struct Shown {
    ui::Control* control;
    const wchar_t* english;  // nullptr: a text that is not the program's own (measured only)
    Kind kind;
};

// Every control with a text of the program's own, window by window.
std::vector<Shown> MainTexts() {
    TMainForm& f = *Program().main;
    return {{&f.TextRB, L"Text", Kind::Box},
            {&f.PictRB, L"Picture", Kind::Box},
            {&f.FrameTextEdit, L"Your text goes here", Kind::Label},
            {&f.PictPathEdit, L"No picture chosen", Kind::Label},
            {&f.StartButton, L"Start", Kind::Button},
            {&f.AboutButton, L"About", Kind::Button},
            {&f.HelpButton, L"Help", Kind::Button},
            {&f.IntervalLabel, L"Interval between frames:", Kind::Label},
            {&f.IntervalUnitLabel, L"milliseconds", Kind::Label},
            {&f.DurationLabel, L"Duration of a frame:", Kind::Label},
            {&f.DurationUnitLabel, L"milliseconds", Kind::Label},
            {&f.ContentGroup, L"Frame content", Kind::Group},
            {&f.TimingGroup, L"Frame timing", Kind::Group},
            {&f.TryButton, L"T&ry", Kind::Button},
            {&f.OptionsButton, L"O&ptions…", Kind::Button}};
}
std::vector<Shown> OptionsTexts() {
    TOptionsForm& f = *Program().options;
    std::vector<Shown> texts{{&f.ScreenCopyRB, L"On the &screen itself", Kind::Box},
            {&f.OverlayRB, L"In a &window over the screen", Kind::Box},
            {&f.PrimaryMonitorRB, L"On the &main monitor", Kind::Box},
            {&f.AllMonitorsRB, L"On &every monitor", Kind::Box},
            {&f.QuietFullScreenCheck, L"No &frames while a full-screen program or presentation is open", Kind::Wraps},
            {&f.TextRandomPlaceCheck, L"Te&xt at a random place", Kind::Box},
            {&f.PictRandomPlaceCheck, L"Pi&cture at a random place", Kind::Box},
            {&f.OpacityLabel, L"Frames' &opacity, %:", Kind::Label},
            {&f.RandomOrderCheck, L"In &random order", Kind::Box},
            {&f.TrayIconCheck, L"Notification area &icon", Kind::Box},
            {&f.AutoStartCheck, L"S&tart with Windows", Kind::Box},
            {&f.HotKeyLabel, L"Start/Stop from an&y program:", Kind::Label},
            {&f.LanguageLabel, L"Язык / Language:", Kind::Label},
            {&f.FlashLimitCheck, L"No more than three &bright flashes a second", Kind::Box},
            {&f.OkButton, L"OK", Kind::Button},
            {&f.CancelButton, L"Cancel", Kind::Button},
            {&f.FramesGroupBox, L"Showing frames", Kind::Group},
            {&f.LookGroupBox, L"Place and opacity of frames", Kind::Group},
            {&f.OrderGroupBox, L"Lines from a file and pictures from a folder", Kind::Group},
            {&f.BackgroundGroupBox, L"In the background", Kind::Group},
            {&f.ExportButton, L"Sa&ve to a file…", Kind::Button},
            {&f.ImportButton, L"Loa&d from a file…", Kind::Button},
            {&f.StoreLabel, L"Kept in the Windows registry.", Kind::Wraps},
            {&f.SettingsGroupBox, L"All settings", Kind::Group},
            {&f.KeepOutOfCaptureCheck, L"Keep frames out of screen s&haring", Kind::Box},
            {&f.CaptureNoteLabel, L"(window only)", Kind::Label},
            {&f.MaskButton, L"Mas&k…", Kind::Button}};
    // Each language's button, by its own name in every language.
    const wchar_t* const names[] = {L"Русский", L"English"};
    for (std::size_t i = 0; i < f.LanguageButtons.size(); ++i)
        texts.push_back({f.LanguageButtons[i].get(), i < std::size(names) ? names[i] : nullptr, Kind::Box});
    return texts;
}
// The mask window's lines are shown at their longest: a composed display, a mask of 250 ms and a
// bound below the interval (the main window's longest).
std::vector<Shown> MaskTexts() {
    TMaskForm& f = *Program().mask;
    f.FromFrameRB.SetChecked(true);
    f.NoMaskRB.SetChecked(false);
    f.MaskDurationEdit.SetValue(250);
    f.IntervalVariesCheck.SetChecked(true);
    f.IntervalMaxEdit.SetValue(300);
    f.ShowMainInterval(9999);
    f.ShowDisplay(true, 144);
    return {{&f.NoMaskRB, L"N&o mask", Kind::Box},
            {&f.FromFrameRB, L"A &pattern made from the frame", Kind::Box},
            {&f.PictureRB, L"A picture &file:", Kind::Box},
            {&f.MaskDurationLabel, L"Mask's &duration:", Kind::Label},
            {&f.MaskDurationUnitLabel, L"ms", Kind::Label},
            {&f.MaskOnScreenLabel, L"Mask at 144 Hz: 250 ms — 36 screen refreshes", Kind::Label},
            {&f.MaskBeforeCheck, L"Mask &before the frame too, as long", Kind::Box},
            {&f.IntervalVariesCheck, L"Random &interval, up to:", Kind::Box},
            {&f.IntervalMaxUnitLabel, L"ms", Kind::Label},
            {&f.IntervalLineLabel, L"The bound is not above the main window's interval: frames come every 9999 ms.",
             Kind::Wraps},
            {&f.OkButton, L"OK", Kind::Button},
            {&f.CancelButton, L"Cancel", Kind::Button},
            {&f.MaskGroupBox, L"Mask after the frame", Kind::Group},
            {&f.IntervalGroupBox, L"Interval between frames", Kind::Group}};
}
std::vector<Shown> TextPositionTexts() {
    TTextPositionForm& f = *Program().textPosition;
    return {{&f.HorizontalLabel, L"Horizontal alignment of the text:", Kind::Label},
            {&f.VerticalLabel, L"Vertical alignment of the text:", Kind::Label},
            {&f.HAlignCB, L"Left|Centre|Right|Screen width", Kind::List},
            {&f.VAlignCB, L"Top|Middle|Bottom", Kind::List}};
}
std::vector<Shown> TextSettingsTexts() {
    TTextSettingsForm& f = *Program().textSettings;
    return {{&f.IsBackGroundCheck, L"Text on a background", Kind::Box},
            {&f.SelectColorButton, L"Background colour", Kind::Button},
            {&f.TextFileCheck, L"Take text from a file", Kind::Box}};
}
std::vector<Shown> PictPositionTexts() {
    TPictPositionForm& f = *Program().pictPosition;
    return {{&f.OwnSizeRB, L"Original", Kind::Box},
            {&f.FitToScreenRB, L"Fit to screen", Kind::Box},
            {&f.CellGroup, L"Picture position", Kind::Group},
            {&f.SizeGroup, L"Picture size", Kind::Group}};
}
std::vector<Shown> PictSettingsTexts() {
    return {{&Program().pictSettings->UsedFolderCheckBox, L"Load pictures from a folder", Kind::Box}};
}
std::vector<Shown> SelectFolderTexts() {
    return {{&Program().selectFolder->OkButton, L"Choose", Kind::Button},
            {&Program().selectFolder->CancelButton, L"Cancel", Kind::Button}};
}

struct Window {
    const char* name;
    std::function<ui::TForm*()> form;
    const wchar_t* englishCaption;
    std::function<std::vector<Shown>()> texts;
    const char* file;        // its screenshots' name
    ui::Size design;         // at 96 pixels per inch: the outer size, or the client area's; none
                             // for a window laid out by rows, whose design is what they make
    bool clientSize = false;
    bool sizeable = false;
};
const Window kWindows[] = {
    {"main", [] { return Program().main; }, L"Vistrel", MainTexts, "main", {430, 330}},
    {"options", [] { return Program().options; }, L"Options", OptionsTexts, "options", {}, true},
    {"text position", [] { return Program().textPosition; }, L"Text position on the screen", TextPositionTexts,
     "text-position", {300, 155}},
    {"text settings", [] { return Program().textSettings; }, L"Text settings", TextSettingsTexts, "text-settings",
     {235, 185}},
    {"picture position", [] { return Program().pictPosition; }, L"Picture position and size", PictPositionTexts,
     "picture-position", {360, 160}},
    {"picture settings", [] { return Program().pictSettings; }, L"Picture settings", PictSettingsTexts,
     "picture-settings", {305, 95}},
    {"folder chooser", [] { return Program().selectFolder; }, L"Choose a folder", SelectFolderTexts, "folder-chooser",
     {291, 306}, true},
    {"help", [] { return Program().help; }, L"Help", [] { return std::vector<Shown>{}; }, "help", {696, 480}, false,
     true},
    // Laid out by rows: its size is its layout's.
    {"mask", [] { return Program().mask; }, L"Mask and interval", MaskTexts, "mask", {0, 0}, true},
};

// The window's outer size at 96 pixels per inch: the design's, or its client area's with the
// frame the system draws at 96.
ui::Size DesignOuterSize(const Window& w) {
    if (w.design.width == 0) return w.form()->DesignOuterSize();
    if (!w.clientSize) return w.design;
    HWND h = w.form()->Handle();
    RECT rc{0, 0, w.design.width, w.design.height};
    AdjustWindowRectExForDpi(&rc, static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)), FALSE,
                             static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)), 96);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

ui::Size WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return {monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
}

// The pixels per inch this run's windows are laid out for (another process may run at another).
int ExpectedDpi() {
    const char* dpi = std::getenv("VISTREL_EXPECT_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

// A design length at dpi, as a ruler would take it: for the room a check box or an edge takes.
int Scaled(int design, int dpi) { return static_cast<int>(std::lround(design * dpi / 96.0)); }

// The window as the screen shows it, into build/screens/<name>.bmp (the test command makes PNGs
// of them) when the run names that folder.
void SaveShot(HWND window, const std::string& name) {
    if (!std::getenv("VISTREL_SCREENS")) return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    RECT rc;
    GetWindowRect(window, &rc);
    SaveShotPart(CaptureScreen(), {rc.left, rc.top, rc.right, rc.bottom}, name);
}

// A list's items joined by "|"; any other control's text.
std::wstring TextOf(ui::Control& c, Kind kind) {
    if (kind != Kind::List) return c.Text();
    std::wstring items;
    const int count = static_cast<int>(SendMessageW(c.Handle(), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t item[128] = {};
        SendMessageW(c.Handle(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        if (i) items += L'|';
        items += item;
    }
    return items;
}

class Languages : public ErrorCaptureTest {};

TEST_F(Languages, WithEnglishEveryWindowShowsItsEnglishTexts) {
    Start(L"/lang=en");
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        EXPECT_EQ(WindowText(w.form()->Handle()), w.englishCaption);
        for (const Shown& s : w.texts())
            if (s.english) EXPECT_EQ(TextOf(*s.control, s.kind), s.english);
    }
    EXPECT_EQ(WindowText(Program().help->Memo.Handle()).substr(0, 20), L"Help for “Vistrel”\r\n");
    EXPECT_EQ(TMainForm::AboutText().substr(0, 17), L"Vistrel, version ");
    EXPECT_EQ(app::TrayIcon::TipText(false), L"Vistrel — frames are stopped");
    EXPECT_EQ(app::TrayIcon::TipText(true), L"Vistrel — frames are shown");
    EXPECT_EQ(Program().main->OpenDialog.Filter, L"Pictures (*.bmp; *.jpg; *.jpeg; *.png)|*.bmp;*.jpg;*.jpeg;*.png|All files (*.*)|*.*");
    EXPECT_EQ(Program().textSettings->OpenDialog.Filter, L"Text file (*.txt)|*.txt|All files (*.*)|*.*");

    HMENU system = GetSystemMenu(Program().main->Handle(), FALSE);
    wchar_t item[64] = {};
    GetMenuStringW(system, TMainForm::kOptionsCommand, item, 64, MF_BYCOMMAND);
    EXPECT_STREQ(item, L"&Options…");
    ui::UniqueMenu tray = Program().main->BackgroundPart()->TrayMenu();
    std::vector<std::wstring> trayItems;
    for (int i = 0; i < GetMenuItemCount(tray.Get()); ++i) {
        GetMenuStringW(tray.Get(), i, item, 64, MF_BYPOSITION);
        trayItems.push_back(item);
    }
    EXPECT_EQ(trayItems, (std::vector<std::wstring>{L"Start", L"Pause", L"Options…", L"Show", L"", L"Exit"}));

    // The options window's Alt letters: one per caption that has one, none twice.
    std::vector<wchar_t> keys;
    for (const Shown& s : OptionsTexts()) {
        const std::wstring text = s.control->Text();
        const auto at = text.find(L'&');
        if (at == std::wstring::npos) continue;
        ASSERT_LT(at + 1, text.size());
        EXPECT_TRUE(IsCharLowerW(text[at + 1])) << "never a capital: " << testing::PrintToString(text);
        keys.push_back(text[at + 1]);
    }
    EXPECT_EQ(keys.size(), 17u);
    for (wchar_t key : keys) EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << "one letter per window";
    // And the mask window's, in both languages.
    for (resources::Language language : {resources::Language::English, resources::Language::Russian}) {
        std::vector<wchar_t> letters;
        for (resources::TextId id : {resources::TextId::MaskNone, resources::TextId::MaskFromFrame,
                                     resources::TextId::MaskPicture, resources::TextId::MaskDurationLabel,
                                     resources::TextId::MaskBefore, resources::TextId::IntervalVaries}) {
            const std::wstring text(resources::Text(id, language));
            const auto at = text.find(L'&');
            ASSERT_TRUE(at != std::wstring::npos && at > 0 && at + 1 < text.size()) << testing::PrintToString(text);
            EXPECT_TRUE(IsCharLowerW(text[at + 1])) << "never a capital: " << testing::PrintToString(text);
            letters.push_back(text[at + 1]);
        }
        for (wchar_t key : letters) EXPECT_EQ(std::count(letters.begin(), letters.end(), key), 1);
    }

    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Program().main->StartButton.Text(), L"Stop");
    Program().main->Flasher.Stop();
}

// Every text of either language has room in its control, measured with the font the control
// draws with; the room a check box, a button's edges, a group's indent or a list's picture and
// arrow take is their design's at dpi.
void ExpectTextsFit(const Window& w, int dpi) {
    ui::WindowDC dc(w.form()->Handle());
    for (const Shown& s : w.texts()) {
        ui::SelectObjectScope selected(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(s.control->Handle(), WM_GETFONT, 0, 0)));
        const std::wstring text = TextOf(*s.control, s.kind);
        SCOPED_TRACE(testing::PrintToString(text));
        RECT box;
        GetClientRect(s.control->Handle(), &box);
        if (s.kind == Kind::Wraps) {
            RECT need{0, 0, box.right - Scaled(18, dpi), 0};
            DrawTextW(dc.Get(), text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
            EXPECT_LE(need.bottom, box.bottom);
            continue;
        }
        int widest = 0;
        std::size_t from = 0;
        while (from <= text.size()) {  // each of a list's items
            const std::size_t to =
                s.kind == Kind::List ? std::min(text.find(L'|', from), text.size()) : text.size();
            const std::wstring one = text.substr(from, to - from);
            RECT need{};
            DrawTextW(dc.Get(), one.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);  // "&" takes no room
            widest = std::max<int>(widest, need.right);
            from = to + 1;
        }
        const int extra = s.kind == Kind::Box      ? Scaled(18, dpi)
                          : s.kind == Kind::Button ? Scaled(8, dpi)
                          : s.kind == Kind::Group  ? Scaled(16, dpi)
                          : s.kind == Kind::List   ? Scaled(16 + 8, dpi) + ui::SystemMetricAt(SM_CXVSCROLL, dpi)
                                                   : 0;
        EXPECT_LE(widest + extra, box.right);
    }
}

// The window's outer size is its design's × dpi / 96 (2 pixels for rounding either way; a window
// the user can size takes the size the system suggests with a new setting) and every control
// lies wholly inside its client area.
void ExpectWindowAt(const Window& w, int dpi, std::optional<ui::Size> suggested = std::nullopt) {
    ui::TForm& form = *w.form();
    form.MakeControls();
    EXPECT_EQ(form.Dpi(), dpi);
    const ui::Size design = DesignOuterSize(w);
    RECT outer, client;
    GetWindowRect(form.Handle(), &outer);
    GetClientRect(form.Handle(), &client);
    // A window the user can size is no bigger than the monitor's work area (help at 250 % on a
    // 1280 × 1024 screen).
    ui::Size room = w.sizeable ? WorkArea(form.Handle()) : ui::Size{INT_MAX, INT_MAX};
    if (w.sizeable && suggested) room = *suggested;  // the size the system suggested, as it is
    EXPECT_NEAR(outer.right - outer.left, std::min<double>(design.width * dpi / 96.0, room.width), 2.0) << "outer width";
    EXPECT_NEAR(outer.bottom - outer.top, std::min<double>(design.height * dpi / 96.0, room.height), 2.0)
        << "outer height";
    // Every window fits the work area of its monitor (1280 × 1024 here), at 250 % too.
    const ui::Size work = WorkArea(form.Handle());
    EXPECT_LE(outer.right - outer.left, work.width) << "within the work area's width";
    EXPECT_LE(outer.bottom - outer.top, work.height) << "within the work area's height";
    for (ui::Control* c : form.CreationOrder()) {
        HWND shown = c->Handle();
        if (auto* list = dynamic_cast<ui::ImageComboBox*>(c)) shown = list->ListHandle();  // the field, closed
        RECT r;
        GetWindowRect(shown, &r);
        MapWindowPoints(HWND_DESKTOP, form.Handle(), reinterpret_cast<POINT*>(&r), 2);
        SCOPED_TRACE(testing::PrintToString(c->Text()));
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, client.right) << "inside the window's right edge";
        EXPECT_LE(r.bottom, client.bottom) << "inside the window's bottom edge";
        EXPECT_GT(r.right - r.left, 0);
    }
    ExpectTextsFit(w, dpi);
}

// Every window at the size of its design at this run's pixels per inch, every control inside it
// and every text of either language inside its control. Run at 96 with the rest, and at the
// other settings by the test below, each in a process of its own. The Russian windows are
// photographed as build/screens/dpi-<dpi>-<window>.png, the English ones with "-en" after it.
TEST_F(Languages, EveryWindowAtItsScaledSizeWithEveryTextInItsControl) {
    const int dpi = ExpectedDpi();
    ASSERT_EQ(ui::ScreenPixelsPerInch(), dpi) << "the run at another setting";
    for (const wchar_t* language : {L"/lang=ru", L"/lang=en"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(language)));
        Start(language);
        for (const Window& w : kWindows) {
            SCOPED_TRACE(w.name);
            ExpectWindowAt(w, dpi);
            {
                // The English ones as dpi-<dpi>-<window>-en.
                const std::string suffix = language == std::wstring(L"/lang=ru") ? "" : "-en";
                ui::TForm& form = *w.form();
                const bool shown = form.Visible();
                form.Show();
                // Shown wholly on the monitor's work area.
                MONITORINFO monitor{};
                monitor.cbSize = sizeof monitor;
                GetMonitorInfoW(MonitorFromWindow(form.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
                RECT at;
                GetWindowRect(form.Handle(), &at);
                EXPECT_TRUE(at.left >= monitor.rcWork.left && at.top >= monitor.rcWork.top &&
                            at.right <= monitor.rcWork.right && at.bottom <= monitor.rcWork.bottom)
                    << "shown within the work area: " << at.left << "," << at.top << " to " << at.right << ","
                    << at.bottom;
                SaveShot(form.Handle(), "dpi-" + std::to_string(dpi) + "-" + w.file + suffix);
                if (&form == Program().options) {  // its second page too
                    Program().options->Pages.SetPage(TOptionsForm::ProgramPage);
                    SaveShot(form.Handle(), "dpi-" + std::to_string(dpi) + "-options-program" + suffix);
                    Program().options->Pages.SetPage(TOptionsForm::FramesPage);
                }
                if (!shown) form.Hide();
            }
        }
        // The options window's line, in two lines at most: the frame's time and the notice.
        TOptionsForm& f = *Program().options;
        for (bool other : {false, true}) {
            f.SetLanguage(other == (language == std::wstring(L"/lang=en")) ? resources::Language::Russian
                                                                            : resources::Language::English);
            f.ShowFrameDuration(250, true, 144);
            ui::WindowDC dc(f.Handle());
            ui::SelectObjectScope selected(
                dc.Get(), reinterpret_cast<HFONT>(SendMessageW(f.FrameDurationLabel.Handle(), WM_GETFONT, 0, 0)));
            RECT box;
            GetClientRect(f.FrameDurationLabel.Handle(), &box);
            RECT need{0, 0, box.right, 0};
            const std::wstring line = f.FrameDurationLabel.Text();
            DrawTextW(dc.Get(), line.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
            EXPECT_LE(need.bottom, box.bottom) << testing::PrintToString(line);
        }
        // The mask window, opened over the options window, fits the monitor's work area whole.
        {
            RECT outer;
            GetWindowRect(Program().mask->Handle(), &outer);
            const ui::Size room = WorkArea(Program().mask->Handle());
            EXPECT_LE(outer.right - outer.left, room.width) << "the mask window's width";
            EXPECT_LE(outer.bottom - outer.top, room.height) << "the mask window's height";
        }
        // The settings row's line at its longest: a portable copy that starts with Windows.
        {
            const std::wstring longest = std::wstring(ui::Text(resources::TextId::OptionsSettingsInFile)) + L"\n" +
                                         std::wstring(ui::Text(resources::TextId::OptionsAutoStartInRegistry));
            f.StoreLabel.SetText(longest);
            ui::WindowDC dc(f.Handle());
            ui::SelectObjectScope selected(
                dc.Get(), reinterpret_cast<HFONT>(SendMessageW(f.StoreLabel.Handle(), WM_GETFONT, 0, 0)));
            RECT box;
            GetClientRect(f.StoreLabel.Handle(), &box);
            RECT need{0, 0, box.right, 0};
            DrawTextW(dc.Get(), longest.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
            EXPECT_LE(need.bottom, box.bottom) << testing::PrintToString(longest);
        }
        Exit();
    }
}

// Runs the test above in a new process of this program at each other setting, the setting read
// when a process starts: 125 %, 150 %, 200 % and 250 %.
TEST_F(Languages, EveryWindowAtEachSettingOfTheDisplay) {
    if (std::getenv("VISTREL_EXPECT_DPI")) GTEST_SKIP() << "already the run at another setting";
    const char* kDesktop = "Control Panel\\Desktop";
    auto setDpi = [&](DWORD dpi) {
        RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
        RegSetKeyValueA(HKEY_CURRENT_CONFIG, "Software\\Fonts", "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    };
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (DWORD dpi : {120, 144, 192, 240}) {
        SCOPED_TRACE(dpi);
        setDpi(dpi);
        // Its report says it ran the one test: a run that selects none passes too.
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const std::wstring report = std::wstring(temp) + L"vistrel-dpi-" + std::to_wstring(dpi) + L".xml";
        DeleteFileW(report.c_str());
        std::wstring command = L"\"" + std::wstring(self) +
                               L"\" --gtest_filter=Languages.EveryWindowAtItsScaledSizeWithEveryTextInItsControl"
                               L" --gtest_output=xml:" + report;
        SetEnvironmentVariableW(L"VISTREL_EXPECT_DPI", std::to_wstring(dpi).c_str());
        // The run is whole, not a shard of this one's (which would select nothing).
        wchar_t shardIndex[16] = {}, shards[16] = {};
        const bool sharded = GetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", shards, 16) > 0;
        GetEnvironmentVariableW(L"GTEST_SHARD_INDEX", shardIndex, 16);
        SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", nullptr);
        SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                            &startup, &process);
        SetEnvironmentVariableW(L"VISTREL_EXPECT_DPI", nullptr);
        if (sharded) {
            SetEnvironmentVariableW(L"GTEST_TOTAL_SHARDS", shards);
            SetEnvironmentVariableW(L"GTEST_SHARD_INDEX", shardIndex);
        }
        DWORD exitCode = 1;
        if (started) {
            EXPECT_EQ(WaitForSingleObject(process.hProcess, 240000), WAIT_OBJECT_0) << "the run ends in four minutes";
            GetExitCodeProcess(process.hProcess, &exitCode);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        setDpi(96);
        ASSERT_TRUE(started);
        EXPECT_EQ(exitCode, 0u) << "the run at " << dpi << " pixels per inch failed (its output is above)";
        std::string xml;
        if (FILE* file = _wfopen(report.c_str(), L"rb")) {
            char chunk[4096];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;) xml.append(chunk, n);
            std::fclose(file);
        }
        DeleteFileW(report.c_str());
        EXPECT_NE(xml.find("<testsuites tests=\"1\" failures=\"0\" disabled=\"0\""), std::string::npos)
            << "the run at " << dpi << " ran its one test: " << xml.substr(0, 300);
    }
}

// The system tells a window it is now on a monitor of another setting (Wine never does: the test
// says it as Windows would, with the new setting and the suggested rectangle): the window takes
// the rectangle, its fonts, controls and pictures follow, and back at 96 it is its design again.
TEST_F(Languages, AWindowMovedToAMonitorOfAnotherSettingLaysItselfOutAgain) {
    if (std::getenv("VISTREL_EXPECT_DPI")) GTEST_SKIP() << "the run at 96 says the changes";
    Start();
    auto tell = [](ui::TForm& form, int dpi, ui::Size size) {
        RECT at;
        GetWindowRect(form.Handle(), &at);
        RECT suggested{at.left + 7, at.top + 5, at.left + 7 + size.width, at.top + 5 + size.height};
        SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Pump();
        return suggested;
    };
    for (const Window& w : kWindows) {
        SCOPED_TRACE(w.name);
        ui::TForm& form = *w.form();
        form.MakeControls();
        const ui::Size design = DesignOuterSize(w);
        std::vector<std::pair<ui::Control*, RECT>> before;
        for (ui::Control* c : form.CreationOrder()) before.emplace_back(c, ClientBoundsOf(c->Handle()));
        for (int dpi : {192, 120, 240}) {
            SCOPED_TRACE(dpi);
            ui::Size size{Scaled(design.width, dpi), Scaled(design.height, dpi)};
            if (w.sizeable) {  // as the system suggests it: within the monitor
                const ui::Size room = WorkArea(form.Handle());
                size = {std::min(size.width, room.width - 10), std::min(size.height, room.height - 10)};
            }
            const RECT suggested = tell(form, dpi, size);
            RECT now;
            GetWindowRect(form.Handle(), &now);
            EXPECT_EQ(now.left, suggested.left) << "the suggested rectangle's place";
            EXPECT_EQ(now.top, suggested.top);
            ExpectWindowAt(w, dpi, size);
            if (dpi == 192) {
                const bool shown = form.Visible();
                form.Show();
                SaveShot(form.Handle(), std::string("dpi-changed-192-") + w.file);
                if (!shown) form.Hide();
            }
        }
        tell(form, 96, design);
        ExpectWindowAt(w, 96);
        for (const auto& [control, bounds] : before) {
            const RECT again = ClientBoundsOf(control->Handle());
            EXPECT_EQ((std::array{again.left, again.top, again.right, again.bottom}),
                      (std::array{bounds.left, bounds.top, bounds.right, bounds.bottom}))
                << "back at 96, where it was: " << testing::PrintToString(control->Text());
        }
    }
    EXPECT_EQ(-FontOf(Program().main->StartButton.Handle()).lfHeight, 16) << "the design font again";
    EXPECT_TRUE(TakeErrors().empty());
    Exit();
}

// ---- the stored choice ----

TEST_F(Languages, TheChoiceIsStoredAndTakesEffectAtTheNextStartWithALineSayingSo) {
    Start();
    TOptionsForm& f = *Program().options;
    EXPECT_EQ(f.Language(), resources::Language::Russian) << "Russian is the default";
    EXPECT_EQ(ui::Application::Instance().Language(), resources::Language::Russian);
    const std::wstring durationLine = f.FrameDurationLabel.Text();
    f.Pages.SetPage(TOptionsForm::ProgramPage);  // where the choice is
    ui::RadioButton& russian = *f.LanguageButtons[0];
    ui::RadioButton& english = *f.LanguageButtons[1];
    SendMessageW(english.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f.FrameDurationLabel.Text(), L"Язык изменится при следующем запуске программы.");
    EXPECT_EQ(WindowText(Program().main->StartButton.Handle()), L"Старт") << "nothing changes in this run";
    SendMessageW(russian.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f.FrameDurationLabel.Text(), durationLine) << "back to the running language: the line is back";
    SendMessageW(english.Handle(), BM_CLICK, 0, 0);
    Exit();
    EXPECT_EQ(StoredAt(Reading::Ansi, "Language"), (StoredValue{REG_DWORD, Dword(1)}));
    Start();
    EXPECT_EQ(ui::Application::Instance().Language(), resources::Language::English);
    EXPECT_EQ(WindowText(Program().main->StartButton.Handle()), L"Start");
    EXPECT_EQ(Program().options->Language(), resources::Language::English);
    EXPECT_EQ(Program().options->FrameDurationLabel.Text().find(L"The language"), std::wstring::npos);
    Program().options->Pages.SetPage(TOptionsForm::ProgramPage);
    SendMessageW(Program().options->LanguageButtons[0]->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(Program().options->FrameDurationLabel.Text(), L"The language changes at the next start of the program.");
}

TEST_F(Languages, TheSwitchChoosesForOneRunAndNeverChangesTheStoredChoice) {
    const struct {
        const wchar_t* commandLine;
        std::int32_t stored;
        resources::Language running;
    } cases[] = {
        {L"/lang=en", 0, resources::Language::English},
        {L"-LANG=EN /start", 0, resources::Language::English},
        {L"/lang=ru", 1, resources::Language::Russian},
        {L"/lang=xx", 1, resources::Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.commandLine)));
        ClearSettings();
        Put("Language", REG_DWORD, Dword(c.stored));
        Start(c.commandLine);
        EXPECT_EQ(ui::Application::Instance().Language(), c.running);
        EXPECT_EQ(static_cast<int>(Program().options->Language()), c.stored)
            << "the options window shows the stored choice";
        Exit();
        EXPECT_EQ(StoredAt(Reading::Ansi, "Language"), (StoredValue{REG_DWORD, Dword(c.stored)}));
    }
}

TEST_F(Languages, HandWrittenValuesLoadAsTheOtherIntegersDo) {
    const struct {
        const char* what;
        StoredValues stored;
        const wchar_t* error;
        resources::Language running;
        std::int32_t savedAtExit;
    } cases[] = {
        {"out of range is Russian, saved so",
         {{"Language", {REG_DWORD, Dword(resources::kLanguageCount)}}},
         L"",
         resources::Language::Russian,
         0},
        {"below the range too", {{"Language", {REG_DWORD, Dword(-1)}}}, L"", resources::Language::Russian, 0},
        {"a string is the wrong kind",
         {{"Language", {REG_SZ, Bytes("1\0", 2)}}},
         L"Invalid data type for 'Language'",
         resources::Language::Russian,
         0},
        {"more than four bytes cannot be read",
         {{"Language", {REG_BINARY, Bytes(8, '\x01')}}},
         L"Failed to get data for 'Language'",
         resources::Language::Russian,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartOn(c.stored, c.error));
        EXPECT_EQ(ui::Application::Instance().Language(), c.running);
        EXPECT_EQ(Program().options->Language(), resources::Language::Russian);
        EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000") << "the other windows load as usual";
        Exit();
        TakeErrors();
        EXPECT_EQ(StoredAt(Reading::Ansi, "Language"), (StoredValue{REG_DWORD, Dword(c.savedAtExit)}));
    }
}

}  // namespace
