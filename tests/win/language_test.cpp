// The program in English and in Russian: every window's texts in English, every text of either
// language inside its control at 96 and 144 pixels per inch, the stored choice and the command
// line's switch that overrides it for one run.
#include "ProgramFixture.h"

#include "app/Background.h"
#include "app/Help.h"
#include "app/TrayIcon.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "ui/Graphics.h"
#include "ui/Screen.h"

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
    TMainForm& f = *MainForm;
    return {{&f.TextRB, L"Text", Kind::Box},
            {&f.PictRB, L"Picture", Kind::Box},
            {&f.FrameTextEdit, L"Your text goes here", Kind::Label},
            {&f.PictPathEdit, L"No picture chosen", Kind::Label},
            {&f.StartBtn, L"Start", Kind::Button},
            {&f.AboutBtn, L"About", Kind::Button},
            {&f.HelpBtn, L"Help", Kind::Button},
            {&f.IntervalLabel, L"Interval between frames:", Kind::Label},
            {&f.IntervalUnitLabel, L"milliseconds", Kind::Label},
            {&f.DurationLabel, L"Duration of a frame:", Kind::Label},
            {&f.DurationUnitLabel, L"milliseconds", Kind::Label},
            {&f.ContentGroup, L"Frame content", Kind::Group},
            {&f.TimingGroup, L"Frame timing", Kind::Group}};
}
std::vector<Shown> OptionsTexts() {
    TOptionsForm& f = *OptionsForm;
    return {{&f.ScreenCopyRB, L"On the &screen itself", Kind::Box},
            {&f.OverlayRB, L"In a &window over the screen", Kind::Box},
            {&f.PrimaryMonitorRB, L"On the &main monitor", Kind::Box},
            {&f.AllMonitorsRB, L"On &every monitor", Kind::Box},
            {&f.QuietFullScreenCheck, L"No &frames while a full-screen program or presentation is open", Kind::Wraps},
            {&f.RandomOrderCheck, L"In &random order", Kind::Box},
            {&f.TrayIconCheck, L"Notification area &icon", Kind::Box},
            {&f.AutoStartCheck, L"S&tart with Windows", Kind::Box},
            {&f.HotKeyLabel, L"Start/Stop from an&y program:", Kind::Label},
            {&f.LanguageLabel, L"Язык / Language:", Kind::Label},
            {&f.RussianRB, L"Русский", Kind::Box},
            {&f.EnglishRB, L"English", Kind::Box},
            {&f.OkButton, L"OK", Kind::Button},
            {&f.CancelButton, L"Cancel", Kind::Button},
            {&f.FramesGroupBox, L"Showing frames", Kind::Group},
            {&f.OrderGroupBox, L"Lines from a file and pictures from a folder", Kind::Group},
            {&f.BackgroundGroupBox, L"In the background", Kind::Group}};
}
std::vector<Shown> TextPositionTexts() {
    TTextPositionForm& f = *TextPositionForm;
    return {{&f.HorizontalLabel, L"Horizontal alignment of the text:", Kind::Label},
            {&f.VerticalLabel, L"Vertical alignment of the text:", Kind::Label},
            {&f.GAlignCB, L"Left|Centre|Right|Screen width", Kind::List},
            {&f.VAlignCB, L"Top|Middle|Bottom", Kind::List}};
}
std::vector<Shown> TextSettingsTexts() {
    TTextSettingsForm& f = *TextSettingsForm;
    return {{&f.IsBackGroundCheck, L"Text on a background", Kind::Box},
            {&f.SelectColorButton, L"Background colour", Kind::Button},
            {&f.TextFileCheck, L"Take text from a file", Kind::Box}};
}
std::vector<Shown> PictPositionTexts() {
    TPictPositionForm& f = *PictPositionForm;
    return {{&f.OwnSizeRB, L"Original", Kind::Box},
            {&f.FitToScreenRB, L"Fit to screen", Kind::Box},
            {&f.CellGroup, L"Picture position", Kind::Group},
            {&f.SizeGroup, L"Picture size", Kind::Group}};
}
std::vector<Shown> PictSettingsTexts() {
    return {{&PictSettingsForm->UsedFolderCheckBox, L"Load pictures from a folder", Kind::Box}};
}
std::vector<Shown> SelectFolderTexts() {
    return {{&SelectFolderDialog->OkButton, L"Choose", Kind::Button},
            {&SelectFolderDialog->CancelButton, L"Cancel", Kind::Button}};
}

struct Window {
    const char* name;
    std::function<ui::TForm*()> form;
    const wchar_t* englishCaption;
    std::function<std::vector<Shown>()> texts;
};
const Window kWindows[] = {
    {"main", [] { return MainForm; }, L"Vistrel", MainTexts},
    {"options", [] { return OptionsForm; }, L"Options", OptionsTexts},
    {"text position", [] { return TextPositionForm; }, L"Text position on the screen", TextPositionTexts},
    {"text settings", [] { return TextSettingsForm; }, L"Text settings", TextSettingsTexts},
    {"picture position", [] { return PictPositionForm; }, L"Picture position and size", PictPositionTexts},
    {"picture settings", [] { return PictSettingsForm; }, L"Picture settings", PictSettingsTexts},
    {"folder chooser", [] { return SelectFolderDialog; }, L"Choose a folder", SelectFolderTexts},
    {"help", [] { return HelpForm; }, L"Help", [] { return std::vector<Shown>{}; }},
};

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
        for (const Shown& s : w.texts()) EXPECT_EQ(TextOf(*s.control, s.kind), s.english);
    }
    EXPECT_EQ(WindowText(HelpForm->Memo.Handle()).substr(0, 20), L"Help for “Vistrel”\r\n");
    EXPECT_EQ(TMainForm::AboutText().substr(0, 17), L"Vistrel, version ");
    EXPECT_EQ(app::TrayIcon::TipText(false), L"Vistrel — frames are stopped");
    EXPECT_EQ(app::TrayIcon::TipText(true), L"Vistrel — frames are shown");
    EXPECT_EQ(MainForm->OpenDialog.Filter, L"Pictures (*.bmp; *.jpg; *.png)|*.bmp;*.jpg;*.jpeg;*.png");
    EXPECT_EQ(TextSettingsForm->OpenDialog.Filter, L"Text file (*.txt)|*.txt");

    HMENU system = GetSystemMenu(MainForm->Handle(), FALSE);
    wchar_t item[64] = {};
    GetMenuStringW(system, TMainForm::kOptionsCommand, item, 64, MF_BYCOMMAND);
    EXPECT_STREQ(item, L"&Options…");
    ui::UniqueMenu tray = MainForm->BackgroundPart()->TrayMenu();
    std::vector<std::wstring> trayItems;
    for (int i = 0; i < GetMenuItemCount(tray.Get()); ++i) {
        GetMenuStringW(tray.Get(), i, item, 64, MF_BYPOSITION);
        trayItems.push_back(item);
    }
    EXPECT_EQ(trayItems, (std::vector<std::wstring>{L"Start", L"Show", L"", L"Exit"}));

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
    EXPECT_EQ(keys.size(), 9u);
    for (wchar_t key : keys) EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << "one letter per window";

    SendMessageW(MainForm->StartBtn.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(MainForm->StartBtn.Text(), L"Stop");
    MainForm->Flasher.Stop();
}

// The same fixed pixel layout at any setting: every text of either language has room in its
// control, measured with the control's own font. Run at 96 pixels per inch with the rest, and
// again at 144 by the test below, in a process of its own.
TEST_F(Languages, EveryTextOfEitherLanguageFitsItsControl) {
    if (const char* dpi = std::getenv("VISTREL_EXPECT_DPI")) {
        ASSERT_EQ(ui::ScreenPixelsPerInch(), std::atoi(dpi)) << "the run at another setting";
    }
    for (const wchar_t* language : {L"/lang=ru", L"/lang=en"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(language)));
        Start(language);
        for (const Window& w : kWindows) {
            SCOPED_TRACE(w.name);
            ui::WindowDC dc(w.form()->Handle());
            for (const Shown& s : w.texts()) {
                ui::UniqueFont font = ui::CreateFontFrom(s.control->Font());
                ui::SelectObjectScope selected(dc.Get(), font.Get());
                const std::wstring text = TextOf(*s.control, s.kind);
                SCOPED_TRACE(testing::PrintToString(text));
                RECT box;
                GetClientRect(s.control->Handle(), &box);
                if (s.kind == Kind::Wraps) {
                    RECT need{0, 0, box.right - 18, 0};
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
                const int extra = s.kind == Kind::Box      ? 18
                                  : s.kind == Kind::Button ? 8
                                  : s.kind == Kind::Group  ? 16
                                  : s.kind == Kind::List   ? 16 + 8 + GetSystemMetrics(SM_CXVSCROLL)
                                                           : 0;
                EXPECT_LE(widest + extra, box.right);
            }
        }
        // The options window's line, in two lines at most: the frame's time and the notice.
        TOptionsForm& f = *OptionsForm;
        for (bool other : {false, true}) {
            (other == (language == std::wstring(L"/lang=en")) ? f.RussianRB : f.EnglishRB).SetChecked(true);
            f.ShowFrameDuration(250, true, 144);
            ui::UniqueFont font = ui::CreateFontFrom(f.FrameDurationLabel.Font());
            ui::WindowDC dc(f.Handle());
            ui::SelectObjectScope selected(dc.Get(), font.Get());
            RECT box;
            GetClientRect(f.FrameDurationLabel.Handle(), &box);
            RECT need{0, 0, box.right, 0};
            const std::wstring line = f.FrameDurationLabel.Text();
            DrawTextW(dc.Get(), line.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
            EXPECT_LE(need.bottom, box.bottom) << testing::PrintToString(line);
        }
        Exit();
    }
}

// Runs the test above in a new process of this program at 144 pixels per inch, the setting read
// when a process starts.
TEST_F(Languages, EveryTextFitsAt144PixelsPerInch) {
    if (std::getenv("VISTREL_EXPECT_DPI")) GTEST_SKIP() << "already the run at another setting";
    const char* kDesktop = "Control Panel\\Desktop";
    auto setDpi = [&](DWORD dpi) {
        RegSetKeyValueA(HKEY_CURRENT_USER, kDesktop, "LogPixels", REG_DWORD, &dpi, sizeof dpi);
        RegSetKeyValueA(HKEY_CURRENT_CONFIG, "Software\\Fonts", "LogPixels", REG_DWORD, &dpi, sizeof dpi);
    };
    setDpi(144);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=Languages.EveryTextOfEitherLanguageFitsItsControl";
    SetEnvironmentVariableW(L"VISTREL_EXPECT_DPI", L"144");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableW(L"VISTREL_EXPECT_DPI", nullptr);
    DWORD exitCode = 1;
    if (started) {
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 240000), WAIT_OBJECT_0) << "the run ends in four minutes";
        GetExitCodeProcess(process.hProcess, &exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    setDpi(96);
    ASSERT_TRUE(started);
    EXPECT_EQ(exitCode, 0u) << "the run at 144 pixels per inch failed (its output is above)";
}

// ---- the stored choice ----

TEST_F(Languages, TheChoiceIsStoredAndTakesEffectAtTheNextStartWithALineSayingSo) {
    Start();
    TOptionsForm& f = *OptionsForm;
    EXPECT_EQ(f.Language(), 0) << "Russian is the default";
    EXPECT_EQ(ui::Application::Instance().Language(), resources::Language::Russian);
    const std::wstring durationLine = f.FrameDurationLabel.Text();
    SendMessageW(f.EnglishRB.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f.FrameDurationLabel.Text(), L"Язык изменится при следующем запуске программы.");
    EXPECT_EQ(WindowText(MainForm->StartBtn.Handle()), L"Старт") << "nothing changes in this run";
    SendMessageW(f.RussianRB.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(f.FrameDurationLabel.Text(), durationLine) << "back to the running language: the line is back";
    SendMessageW(f.EnglishRB.Handle(), BM_CLICK, 0, 0);
    Exit();
    EXPECT_EQ(StoredAt(Reading::Ansi, "Language"), (StoredValue{REG_DWORD, Dword(1)}));
    Start();
    EXPECT_EQ(ui::Application::Instance().Language(), resources::Language::English);
    EXPECT_EQ(WindowText(MainForm->StartBtn.Handle()), L"Start");
    EXPECT_EQ(OptionsForm->Language(), 1);
    EXPECT_EQ(OptionsForm->FrameDurationLabel.Text().find(L"The language"), std::wstring::npos);
    SendMessageW(OptionsForm->RussianRB.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(OptionsForm->FrameDurationLabel.Text(), L"The language changes at the next start of the program.");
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
        EXPECT_EQ(OptionsForm->Language(), c.stored) << "the options window shows the stored choice";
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
         {{"Language", {REG_DWORD, Dword(2)}}},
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
        EXPECT_EQ(OptionsForm->Language(), 0);
        EXPECT_EQ(MainForm->IntervalEdit.Text(), L"1000") << "the other windows load as usual";
        Exit();
        TakeErrors();
        EXPECT_EQ(StoredAt(Reading::Ansi, "Language"), (StoredValue{REG_DWORD, Dword(c.savedAtExit)}));
    }
}

}  // namespace
