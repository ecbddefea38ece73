// The options window and the program's life in the background, through the real windows and
// the real system calls Wine has: the system menu, the registry, the notification area, the
// global hotkey, the start-with-Windows entry, the command line and the quiet check.
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "app/AutoStartEntry.h"
#include "app/Background.h"
#include "core/dialogs/OptionRules.h"
#include "dialogs/OptionsForm.h"
#include "engine/UserBusy.h"
#include "settings/SettingsStore.h"
#include "ui/AnsiText.h"

#include <map>
#include <optional>

namespace {

using namespace testing_support;

// Stores v as a REG_DWORD, the type the options are saved in. The tests call it before Start, so
// that the program finds the value when it loads.
void PutInt(const char* name, std::int32_t v) { Put(name, REG_DWORD, Dword(v)); }

// Ctrl+Alt+F11 in the hotkey box's terms, and the same combination as the system registers it.
constexpr int kCtrlAltF11 = (dialogs::kHotKeyControl | dialogs::kHotKeyAlt) << 8 | VK_F11;
constexpr UINT kCtrlAltMods = MOD_CONTROL | MOD_ALT;

// Every call into the shell's notification area, with the shell's answer.
struct NotifyRecord {
    DWORD message;
    // Null when the call did not set NIF_ICON, just as tip is empty without NIF_TIP. A record
    // tells what the call asked the shell to change, not what the icon looks like afterwards.
    HICON icon;
    std::wstring tip;
    BOOL answer;
};
// The log lives in a function so that it exists at its first use, whichever test that is. It
// outlasts a single test, and the counts below rely on SetUp emptying it.
std::vector<NotifyRecord>& NotifyLog() {
    static std::vector<NotifyRecord> log;
    return log;
}
struct RecordingTray : app::SystemTrayIconCalls {
    BOOL Notify(DWORD message, NOTIFYICONDATAW& data) override {
        // Passes the call on to the real shell first, so that the record holds the shell's own
        // answer and an entry means that the call has returned.
        BOOL answer = SystemTrayIconCalls::Notify(message, data);
        // The shell reads hIcon and szTip just when uFlags names them. Copying them without
        // looking at the flags could record a leftover value that had no effect.
        NotifyLog().push_back({message, (data.uFlags & NIF_ICON) ? data.hIcon : nullptr,
                               (data.uFlags & NIF_TIP) ? data.szTip : L"", answer});
        return answer;
    }
};

// Static, so that a test can change the answer after the fake has been installed. The value is
// kept from one test to the next, so a test sets it before each tick that depends on it.
QUERY_USER_NOTIFICATION_STATE& FakeState() {
    static QUERY_USER_NOTIFICATION_STATE state = QUNS_ACCEPTS_NOTIFICATIONS;
    return state;
}
struct FakeUserState : engine::UserBusyCalls {
    // Always succeeds, so what a test varies here is the state and not a failing query.
    HRESULT QueryState(QUERY_USER_NOTIFICATION_STATE& state) override {
        state = FakeState();
        return S_OK;
    }
};

class Background : public ErrorCaptureTest {
protected:
    // The start-with-Windows entry is in the user's registry and could be left from an earlier
    // run. The log is emptied before any program starts, so that a test can expect exactly one
    // record after Start.
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        app::AutoStartEntry::Remove();
        NotifyLog().clear();
    }
    void TearDown() override {
        // Several tests have already called Exit themselves, so it has to cope with a program that
        // is gone. It comes before the entry is removed, while the settings and the recording
        // calls are still in place.
        Exit();
        ErrorCaptureTest::TearDown();
        app::AutoStartEntry::Remove();
    }
    void Start(const wchar_t* commandLine = L"") override {
        ErrorCaptureTest::Start(commandLine);
        // Does what the program does at its start: the main window is shown unless it is to begin
        // in the tray. The Pump afterwards delivers messages posted during the start, which the
        // /start switch depends on.
        if (!Program().main->StartsInTray()) Program().main->Show();
        Pump();
    }
    // Valid between Start and Exit, while there is a main window to ask.
    app::Background& Part() { return *Program().main->BackgroundPart(); }
    // Ticks come from the test; the hold is counted instead of waited.
    void CountHolds() {
        // Replaces the wait for which a frame stays up, so holds goes up by one for a frame that
        // was shown and stays as it is for a tick that was skipped.
        flasherCalls.hold = [this](int) { ++holds; };
        // A long interval keeps the program's own timer from ticking during a short test. A tick
        // of its own would add to holds and spoil the exact counts.
        Program().main->IntervalEdit.SetValue(9999);
    }
    // The options window through the system menu, changed by edit, closed by OK or Cancel.
    void RunOptions(const std::function<void(TOptionsForm&)>& edit, bool ok) {
        // Sending the command blocks until the modal window closes, so the work on the window is
        // done by the second function, which runs from inside the modal loop. It is called again
        // for as long as it returns false.
        WhileModal([] { SendMessageW(Program().main->Handle(), WM_SYSCOMMAND, TMainForm::kOptionsCommand, 0); },
                   [&] {
                       TOptionsForm& options = *Program().options;
                       // The poll can come before the window is up. Returning false asks for
                       // another call instead of editing controls that are not shown yet.
                       if (!options.Visible()) return false;
                       edit(options);
                       SendMessageW((ok ? options.OkButton : options.CancelButton).Handle(), BM_CLICK, 0, 0);
                       return true;
                   });
        Pump();
    }

    FlasherCallsForTest flasherCalls;
    int holds = 0;
    // Every call into the notification area is logged, from before the start to after the exit.
    RecordingTray tray;
    // Declared after tray, since members are built in order and destroyed in reverse: the
    // redirection ends before the object it points to is gone.
    ui::ScopedCalls<app::TrayIconCalls> trayCalls{tray};
};

// ---- the window ----

TEST_F(Background, TheSystemMenuItemOpensTheOptionsWindowAboveClose) {
    Start();
    HMENU menu = GetSystemMenu(Program().main->Handle(), FALSE);
    // A value of -1 means not found. The assertion after the loop stops the test there, before the
    // position is used to read a caption or to work out where the neighbours should be.
    int item = -1, close = -1;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuItemID(menu, i) == TMainForm::kOptionsCommand) item = i;
        if (GetMenuItemID(menu, i) == SC_CLOSE) close = i;
    }
    ASSERT_GE(item, 0);
    wchar_t text[64] = {};
    GetMenuStringW(menu, item, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Дополнительно…");
    EXPECT_EQ(close, item + 2) << "a line, then Закрыть";
    EXPECT_EQ(GetMenuState(menu, item + 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));

    // Shows that the function below really ran. Without it the test would pass with none of the
    // inner checks made, if the window had not opened.
    bool seen = false;
    RunOptions(
        [&](TOptionsForm& f) {
            seen = true;
            EXPECT_TRUE(f.Modal());
            EXPECT_EQ(WindowText(f.Handle()), L"Дополнительные параметры");
            EXPECT_FALSE(IsWindowEnabled(Program().main->Handle())) << "modal over the main window";
            EXPECT_TRUE(f.ScreenCopyRB.Focused()) << "the first control in the keyboard order";
            LONG style = GetWindowLongW(f.Handle(), GWL_STYLE);
            EXPECT_FALSE(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
        },
        false);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Program().options->Visible());
    EXPECT_TRUE(IsWindowEnabled(Program().main->Handle()));
}

TEST_F(Background, EveryCaptionFitsItsControlAndTheDefaultsAreTheOldBehaviour) {
    Start();
    TOptionsForm& f = *Program().options;
    EXPECT_EQ(f.FrameMethod(), engine::FrameMethod::ScreenCopy);
    EXPECT_FALSE(f.EveryMonitor());
    EXPECT_FALSE(f.TrayIcon());
    EXPECT_EQ(f.HotKey(), 0);
    EXPECT_FALSE(f.RandomOrder());
    EXPECT_FALSE(f.QuietFullScreen());
    EXPECT_FALSE(f.AutoStart());
    EXPECT_FALSE(f.TextRandomPlace());
    EXPECT_FALSE(f.PictRandomPlace());
    EXPECT_EQ(f.Opacity(), 100) << "an opaque frame";
    EXPECT_TRUE(f.FlashLimit()) << "no more than three bright flashes a second";
    // A button's caption gets its width less the box; the long one wraps onto two lines.
    ui::Control* captions[] = {&f.ScreenCopyRB, &f.OverlayRB,   &f.PrimaryMonitorRB, &f.AllMonitorsRB,
                               &f.RandomOrderCheck, &f.TrayIconCheck, &f.AutoStartCheck, &f.HotKeyLabel,
                               &f.TextRandomPlaceCheck, &f.PictRandomPlaceCheck, &f.OpacityLabel,
                               &f.FlashLimitCheck};
    ui::WindowDC dc(f.Handle());
    for (ui::Control* c : captions) {
        ui::SelectObjectScope font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(c->Handle(), WM_GETFONT, 0, 0)));
        std::wstring text = c->Text();
        RECT need{};
        DrawTextW(dc.Get(), text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);  // "&" takes no room
        RECT rc;
        GetClientRect(c->Handle(), &rc);
        const bool label = c == &f.HotKeyLabel || c == &f.OpacityLabel;
        EXPECT_LE(need.right + (label ? 0 : 18), rc.right) << testing::PrintToString(text);
    }
    ui::SelectObjectScope quietFont(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(f.QuietFullScreenCheck.Handle(), WM_GETFONT, 0, 0)));
    RECT box;
    GetClientRect(f.QuietFullScreenCheck.Handle(), &box);
    RECT need{0, 0, box.right - 18, 0};
    std::wstring quiet = f.QuietFullScreenCheck.Text();
    DrawTextW(dc.Get(), quiet.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(need.bottom, box.bottom);
    // No control reaches out of the window, on either page; the window is as wide as laid out
    // and no taller than its taller page and its buttons.
    RECT client;
    GetClientRect(f.Handle(), &client);
    EXPECT_EQ(client.right, 430);
    int lowest = 0;
    for (ui::Control* c : f.CreationOrder()) {
        const RECT r = ClientBoundsOf(c->Handle());
        EXPECT_LE(r.right, client.right) << testing::PrintToString(c->Text());
        EXPECT_LE(r.bottom, client.bottom) << testing::PrintToString(c->Text());
        lowest = std::max<int>(lowest, r.bottom);
    }
    EXPECT_EQ(client.bottom, lowest + 8) << "a margin below the lowest control, no more";
}

TEST_F(Background, CancelPutsEveryControlBackAndOkKeepsThem) {
    Start();
    // The same edit is used for Cancel and then for OK. The second run proves that the edit does
    // change the controls, so the defaults seen after Cancel are the result of undoing it.
    auto change = [](TOptionsForm& f) {
        f.OverlayRB.SetChecked(true);
        f.AllMonitorsRB.SetChecked(true);
        f.RandomOrderCheck.SetChecked(true);
        f.QuietFullScreenCheck.SetChecked(true);
        f.HotKeyEdit.SetValue(kCtrlAltF11);
    };
    RunOptions(change, false);
    EXPECT_EQ(Program().options->FrameMethod(), engine::FrameMethod::ScreenCopy);
    EXPECT_FALSE(Program().options->EveryMonitor());
    EXPECT_FALSE(Program().options->RandomOrder());
    EXPECT_FALSE(Program().options->QuietFullScreen());
    EXPECT_EQ(Program().options->HotKey(), 0);
    EXPECT_EQ(Part().HotKey().Value(), 0) << "nothing registered after Cancel";
    // Esc is Cancel too.
    WhileModal([] { SendMessageW(Program().main->Handle(), WM_SYSCOMMAND, TMainForm::kOptionsCommand, 0); },
               [&] {
                   if (!Program().options->Visible()) return false;
                   Program().options->RandomOrderCheck.SetChecked(true);
                   // This is the message the system's dialog keyboard handling sends for Esc. It
                   // reaches the window without a click on the Cancel button.
                   SendMessageW(Program().options->Handle(), WM_COMMAND, IDCANCEL, 0);
                   return true;
               });
    EXPECT_FALSE(Program().options->RandomOrder());
    RunOptions(change, true);
    EXPECT_EQ(Program().options->FrameMethod(), engine::FrameMethod::Overlay);
    EXPECT_TRUE(Program().options->EveryMonitor());
    EXPECT_TRUE(Program().options->RandomOrder());
    EXPECT_TRUE(Program().options->QuietFullScreen());
    EXPECT_EQ(Program().options->HotKey(), kCtrlAltF11);
    EXPECT_EQ(Part().HotKey().Value(), kCtrlAltF11) << "OK puts the hotkey to work";
}

TEST_F(Background, EachShowingStartsAtTheFirstControlAndReactivationKeepsTheFocus) {
    Start();
    bool firstShown = false, kept = false, secondShown = false;
    RunOptions(
        [&](TOptionsForm& f) {
            firstShown = f.ScreenCopyRB.Focused();
            // The user leaves the hotkey box (on the second page) focused; the window is left and
            // active again.
            f.Pages.SetPage(TOptionsForm::ProgramPage);
            SetFocus(f.HotKeyEdit.Handle());
            SendMessageW(f.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
            SetFocus(nullptr);
            SendMessageW(f.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
            kept = f.HotKeyEdit.Focused();
        },
        true);
    RunOptions([&](TOptionsForm& f) { secondShown = f.ScreenCopyRB.Focused(); }, false);
    EXPECT_TRUE(firstShown);
    EXPECT_TRUE(kept) << "reactivation keeps the control while it is open";
    EXPECT_TRUE(secondShown) << "not the hotkey box it was left on";
}

TEST_F(Background, AMethodOrMonitorChangedWhileFlashingCountsFromTheNextFrame) {
    Start();
    Program().main->IntervalEdit.SetValue(9999);
    std::vector<bool> windowsUp;
    // The hold is the moment when a frame is up, so it is the place to look for a visible frame
    // window. One entry is added for each frame, whether or not a window was found.
    flasherCalls.hold = [&](int) {
        bool up = false;
        for (HWND w : Program().main->Flasher.FrameWindows()) up = up || IsWindowVisible(w);
        windowsUp.push_back(up);
    };
    // Two monitors over the one screen: a frame on each when every monitor is chosen.
    flasherCalls.monitors = [](bool every) {
        const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
        // The real screen is split down the middle. On one of 1024 by 768 the halves are 0 to 512
        // and 512 to 1024, both 768 high. The second is dropped when a single monitor is asked
        // for.
        std::vector<engine::Monitor> halves = {{{0, 0, W / 2, H}, 96, true}, {{W / 2, 0, W, H}, 96, false}};
        if (!every) halves.pop_back();
        return halves;
    };
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(Program().main->Flasher.Running());
    // Begins with the defaults, goes through the four combinations and returns to the first. From
    // {0, 0} to {1, 1} both choices change at once, and from {1, 1} to {0, 1} the method changes
    // alone, so a frame window left from the step before would be noticed.
    const struct {
        int method, monitors;
    } steps[] = {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "method " << step.method << ", monitors " << step.monitors);
        RunOptions(
            [&](TOptionsForm& f) {
                (step.method ? f.OverlayRB : f.ScreenCopyRB).SetChecked(true);
                (step.monitors ? f.AllMonitorsRB : f.PrimaryMonitorRB).SetChecked(true);
            },
            true);
        ASSERT_TRUE(Program().main->Flasher.Running()) << "flashing goes on";
        // Drops frames shown before this point, for instance by the timer while the options window
        // was open, so that the one entry expected below belongs to the tick made here.
        windowsUp.clear();
        Program().main->MainTimerTimer();
        ASSERT_EQ(windowsUp.size(), 1u) << "one frame";
        EXPECT_EQ(windowsUp[0], step.method == 1) << "the frame in a window of its own, or on the screen";
        EXPECT_EQ(Program().main->Flasher.FrameRects().size(), step.monitors == 1 ? 2u : 1u);
    }
}

// The letter after "&" in a caption, in lower case; 0 for none.
wchar_t AccessKey(const std::wstring& text) {
    const auto at = text.find(L'&');
    // Covers a caption without "&" and one that ends in it, where there is no letter to read.
    if (at == std::wstring::npos || at + 1 >= text.size()) return 0;
    wchar_t letter = text[at + 1];
    // Changes the single character in place, so that capitals and small letters compare as the
    // same key. "&Дополнительно…" gives "д".
    CharLowerBuffW(&letter, 1);
    return letter;
}

TEST_F(Background, AltLettersReachEveryChoiceAndTheMenuItemOnce) {
    Start();
    // The system menu's item has a letter no other item of that menu has.
    HMENU menu = GetSystemMenu(Program().main->Handle(), FALSE);
    std::vector<wchar_t> menuKeys;
    wchar_t ours = 0;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu, i, text, 64, MF_BYPOSITION);
        if (wchar_t key = AccessKey(text)) menuKeys.push_back(key);
        if (GetMenuItemID(menu, i) == TMainForm::kOptionsCommand) ours = AccessKey(text);
    }
    ASSERT_NE(ours, 0);
    EXPECT_EQ(std::count(menuKeys.begin(), menuKeys.end(), ours), 1);

    // In the window: Alt and the letter (as the keyboard delivers it, a system character) marks
    // a choice, switches a box or, for the label, goes to the hotkey box.
    TOptionsForm& f = *Program().options;
    struct Step {
        ui::Control* captioned;
        ui::Control* focused;
        std::function<bool()> done;
    };
    const Step steps[] = {
        {&f.OverlayRB, &f.OverlayRB, [&] { return f.FrameMethod() == engine::FrameMethod::Overlay; }},
        // Open to the keyboard while frames come in a window.
        {&f.KeepOutOfCaptureCheck, &f.KeepOutOfCaptureCheck, [&] { return !f.KeepOutOfCapture(); }},
        {&f.ScreenCopyRB, &f.ScreenCopyRB, [&] { return f.FrameMethod() == engine::FrameMethod::ScreenCopy; }},
        {&f.AllMonitorsRB, &f.AllMonitorsRB, [&] { return f.EveryMonitor(); }},
        {&f.PrimaryMonitorRB, &f.PrimaryMonitorRB, [&] { return !f.EveryMonitor(); }},
        {&f.QuietFullScreenCheck, &f.QuietFullScreenCheck, [&] { return f.QuietFullScreen(); }},
        {&f.TextRandomPlaceCheck, &f.TextRandomPlaceCheck, [&] { return f.TextRandomPlace(); }},
        {&f.PictRandomPlaceCheck, &f.PictRandomPlaceCheck, [&] { return f.PictRandomPlace(); }},
        {&f.OpacityLabel, &f.OpacityEdit, [] { return true; }},
        {&f.RandomOrderCheck, &f.RandomOrderCheck, [&] { return f.RandomOrder(); }},
        {&f.TrayIconCheck, &f.TrayIconCheck, [&] { return f.TrayIcon(); }},
        {&f.AutoStartCheck, &f.AutoStartCheck, [&] { return f.AutoStart(); }},
        {&f.HotKeyLabel, &f.HotKeyEdit, [] { return true; }},
    };
    std::vector<wchar_t> keys;
    for (const Step& s : steps) {
        keys.push_back(AccessKey(s.captioned->Text()));
        EXPECT_NE(keys.back(), 0) << testing::PrintToString(s.captioned->Text());
    }
    // The settings row's buttons have letters of their own as well (each opens its file dialog).
    for (ui::Control* button : std::initializer_list<ui::Control*>{&f.ExportButton, &f.ImportButton}) {
        keys.push_back(AccessKey(button->Text()));
        EXPECT_NE(keys.back(), 0) << testing::PrintToString(button->Text());
    }
    for (wchar_t key : keys) EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 1) << "one letter per window";
    std::size_t next = 0;
    WhileModal([] { SendMessageW(Program().main->Handle(), WM_SYSCOMMAND, TMainForm::kOptionsCommand, 0); },
               [&] {
                   if (!f.Visible()) return false;
                   if (next > 0) {
                       const Step& s = steps[next - 1];
                       SCOPED_TRACE(testing::PrintToString(s.captioned->Text()));
                       EXPECT_EQ(GetFocus(), s.focused->Handle());
                       EXPECT_TRUE(s.done());
                   }
                   if (next == std::size(steps)) {
                       SendMessageW(f.CancelButton.Handle(), BM_CLICK, 0, 0);
                       return true;
                   }
                   PostMessageW(GetFocus(), WM_SYSCHAR, keys[next], 1 << 29);  // bit 29: Alt is down
                   ++next;
                   return false;
               });
    EXPECT_EQ(next, std::size(steps));
}

TEST_F(Background, TheOpacityBoxStepsByFiveAndOkTakesTheNearestStep) {
    Start();
    RunOptions(
        [](TOptionsForm& f) {
            SendMessageW(f.OpacityEdit.Handle(), WM_KEYDOWN, VK_DOWN, 0);
            EXPECT_EQ(f.OpacityEdit.Value(), 95);
            SendMessageW(f.OpacityEdit.Handle(), WM_KEYDOWN, VK_UP, 0);
            SendMessageW(f.OpacityEdit.Handle(), WM_KEYDOWN, VK_UP, 0);
            EXPECT_EQ(f.OpacityEdit.Value(), 100) << "no further than the range";
            f.OpacityEdit.SetText(L"37");
        },
        true);
    EXPECT_EQ(Program().options->Opacity(), 35);
    EXPECT_EQ(Program().options->OpacityEdit.Text(), L"35") << "the box shows the opacity that counts";
    EXPECT_EQ(Program().main->FrameOptionsNow().opacity, 35);
    RunOptions([](TOptionsForm& f) { f.OpacityEdit.SetText(L"80"); }, false);
    EXPECT_EQ(Program().options->Opacity(), 35) << "Cancel puts it back";
    EXPECT_EQ(Program().main->FrameOptionsNow().opacity, 35) << "and the frames have it back";
}

// ---- the values in the registry ----

TEST_F(Background, AFirstExitWritesEveryOptionsDefaultAsAnInteger) {
    Start();
    Exit();
    for (const settings::StoredLine* option : settings::LinesOf(settings::Group::Options)) {
        const std::string name = ui::ToAnsi(option->name);
        auto v = StoredAt(Reading::Ansi, name.c_str());
        ASSERT_TRUE(v) << name;
        EXPECT_EQ(v->type, static_cast<DWORD>(REG_DWORD)) << name;
        EXPECT_EQ(v->bytes, Dword(std::get<std::int32_t>(option->initial))) << name;
    }
}

TEST_F(Background, ChosenValuesSurviveARestart) {
    Start();
    // The controls are set without opening the window, so the values written at exit come from the
    // controls' state and do not need an OK.
    Program().options->OverlayRB.SetChecked(true);
    Program().options->AllMonitorsRB.SetChecked(true);
    Program().options->HotKeyEdit.SetValue(kCtrlAltF11);
    Program().options->RandomOrderCheck.SetChecked(true);
    Program().options->QuietFullScreenCheck.SetChecked(true);
    Program().options->TrayIconCheck.SetChecked(true);
    Program().options->AutoStartCheck.SetChecked(true);
    Program().options->TextRandomPlaceCheck.SetChecked(true);
    Program().options->PictRandomPlaceCheck.SetChecked(true);
    Program().options->OpacityEdit.SetValue(35);
    Exit();
    // Written out by name and number and not taken from the program's table. A renamed value, or a
    // choice stored under a different number, would lose the settings users already have, and it
    // fails here.
    const std::map<std::string, std::int32_t> expected = {
        {"FrameMethod", 1}, {"AllMonitors", 1}, {"TrayIcon", 1}, {"HotKey", kCtrlAltF11},
        {"RandomOrder", 1}, {"QuietFullScreen", 1}, {"AutoStart", 1}, {"TextRandomPlace", 1},
        {"PictRandomPlace", 1}, {"Opacity", 35}};
    for (const auto& [name, value] : expected) EXPECT_EQ(StoredAt(Reading::Ansi, name.c_str()), (StoredValue{REG_DWORD, Dword(value)})) << name;
    Start();
    EXPECT_EQ(Program().options->FrameMethod(), engine::FrameMethod::Overlay);
    EXPECT_TRUE(Program().options->EveryMonitor());
    EXPECT_EQ(Program().options->HotKey(), kCtrlAltF11);
    EXPECT_TRUE(Program().options->RandomOrder());
    EXPECT_TRUE(Program().options->QuietFullScreen());
    EXPECT_TRUE(Program().options->TrayIcon());
    EXPECT_TRUE(Program().options->AutoStart());
    EXPECT_TRUE(Program().main->FrameOptionsNow().textRandomPlace);
    EXPECT_TRUE(Program().main->FrameOptionsNow().pictureRandomPlace);
    EXPECT_EQ(Program().main->FrameOptionsNow().opacity, 35);
    // And they work from the start: hotkey held, icon shown, entry written.
    EXPECT_EQ(Part().HotKey().Value(), kCtrlAltF11);
    EXPECT_TRUE(Part().Icon().Shown());
    EXPECT_TRUE(app::AutoStartEntry::Read().has_value());
}

// Both choices at their first button, marked, and the keyboard reaching each group.
void ExpectDefaultChoices(TOptionsForm& f) {
    EXPECT_TRUE(f.ScreenCopyRB.Checked());
    EXPECT_FALSE(f.OverlayRB.Checked());
    EXPECT_TRUE(f.PrimaryMonitorRB.Checked());
    EXPECT_FALSE(f.AllMonitorsRB.Checked());
    EXPECT_EQ(f.FrameMethod(), engine::FrameMethod::ScreenCopy);
    EXPECT_FALSE(f.EveryMonitor());
    EXPECT_EQ(Program().main->FrameOptionsNow().method, engine::FrameMethod::ScreenCopy);
    EXPECT_FALSE(Program().main->FrameOptionsNow().everyMonitor);
    // The tab order is asked of the real child windows, and the options window has not been opened
    // in this test, so its controls are made first.
    f.MakeControls();
    // Null as the starting control asks for the first one at which Tab stops.
    HWND first = GetNextDlgTabItem(f.Handle(), nullptr, FALSE);
    EXPECT_EQ(first, f.ScreenCopyRB.Handle()) << "Tab stops on the marked button of the first group";
    // The unmarked button of the first group must be passed over: from ScreenCopyRB the next stop
    // is the second group, not OverlayRB.
    EXPECT_EQ(GetNextDlgTabItem(f.Handle(), first, FALSE), f.PrimaryMonitorRB.Handle()) << "and of the second";
}

// One start of the program: stored is in the registry before it, error is what the load should
// report, check looks at the options while the program runs, and savedAtExit is compared after it
// has ended. An empty savedAtExit compares nothing, as in the two cases that end in an error.
struct LoadCase {
    const char* what;
    StoredValues stored;
    const wchar_t* error;  // "" for none
    std::function<void(TOptionsForm&)> check;
    std::map<std::string, std::int32_t> savedAtExit;
};

TEST_F(Background, HandWrittenValuesLoadAsTheOtherIntegersDo) {
    // Switches and choices treat bad numbers differently. A switch is brought into its range, so 7
    // becomes 1 and -3 becomes 0. A choice falls back to its default, so 2 becomes 0, where
    // clamping would give 1. The first two cases are mirrored so that both choices meet the 2. The
    // hotkey 0x12345 has a bit above the sixteen that the modifiers and the key take up.
    const LoadCase cases[] = {
        {"choices outside their pair are the defaults",
         {{"FrameMethod", {REG_DWORD, Dword(2)}}, {"AllMonitors", {REG_DWORD, Dword(-1)}}},
         L"",
         ExpectDefaultChoices,
         {{"FrameMethod", 0}, {"AllMonitors", 0}}},
        {"the other way round",
         {{"FrameMethod", {REG_DWORD, Dword(-1)}}, {"AllMonitors", {REG_DWORD, Dword(2)}}},
         L"",
         ExpectDefaultChoices,
         {{"FrameMethod", 0}, {"AllMonitors", 0}}},
        {"switches out of 0..1 come into it",
         {{"RandomOrder", {REG_DWORD, Dword(7)}}, {"QuietFullScreen", {REG_DWORD, Dword(-3)}}},
         L"",
         [](TOptionsForm& f) {
             EXPECT_TRUE(f.RandomOrder());
             EXPECT_FALSE(f.QuietFullScreen());
         },
         {{"RandomOrder", 1}, {"QuietFullScreen", 0}}},
        {"a hotkey the box cannot hold is none",
         {{"HotKey", {REG_DWORD, Dword(0x12345)}}},
         L"",
         [](TOptionsForm& f) { EXPECT_EQ(f.HotKey(), 0); },
         {{"HotKey", 0}}},
        {"an opacity that is not one of the steps is an opaque frame",
         {{"Opacity", {REG_DWORD, Dword(37)}}, {"TextRandomPlace", {REG_DWORD, Dword(5)}}},
         L"",
         [](TOptionsForm& f) {
             // 37 is inside the range but not a step, and a stored value is not rounded as a typed
             // one is: it gives 100 here, while OK in the window makes 35 of it.
             EXPECT_EQ(f.Opacity(), 100);
             EXPECT_TRUE(f.TextRandomPlace());
             EXPECT_FALSE(f.PictRandomPlace());
         },
         {{"Opacity", 100}, {"TextRandomPlace", 1}, {"PictRandomPlace", 0}}},
        {"an opacity below the range is an opaque frame too",
         {{"Opacity", {REG_DWORD, Dword(5)}}},
         L"",
         [](TOptionsForm& f) { EXPECT_EQ(f.Opacity(), 100); },
         {{"Opacity", 100}}},
        {"the least opacity",
         {{"Opacity", {REG_DWORD, Dword(10)}}},
         L"",
         [](TOptionsForm& f) { EXPECT_EQ(f.Opacity(), 10); },
         {{"Opacity", 10}}},
        {"an integer as a string",
         {{"FrameMethod", {REG_DWORD, Dword(1)}},
          {"AllMonitors", {REG_SZ, Bytes("1\0", 2)}},
          {"RandomOrder", {REG_DWORD, Dword(1)}}},
         L"Invalid data type for 'AllMonitors'",
         [](TOptionsForm& f) {
             // The options are read in a fixed order and the reading stops at the first one that
             // fails. FrameMethod comes before AllMonitors and keeps its stored 1. RandomOrder
             // comes after it, so its stored 1 is not used.
             EXPECT_EQ(f.FrameMethod(), engine::FrameMethod::Overlay) << "read before the bad one";
             EXPECT_FALSE(f.EveryMonitor());
             EXPECT_FALSE(f.RandomOrder()) << "after the bad one: the default";
         },
         {}},
        {"an integer of more than four bytes",
         {{"HotKey", {REG_BINARY, Bytes(8, '\x01')}}},
         L"Failed to get data for 'HotKey'",
         [](TOptionsForm& f) { EXPECT_EQ(f.HotKey(), 0); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fatal failure inside StartOn returns from StartOn alone. The macro carries it on to
        // this test, which would otherwise run its checks on a program that did not start as
        // expected.
        ASSERT_NO_FATAL_FAILURE(StartOn(c.stored, c.error));
        EXPECT_EQ(Program().main->IntervalEdit.Text(), L"1000") << "the other windows load as usual";
        c.check(*Program().options);
        Exit();
        // Empties the list of messages, so that an error from this case is not taken for one of
        // the next.
        TakeErrors();
        for (const auto& [name, value] : c.savedAtExit)
            EXPECT_EQ(StoredAt(Reading::Ansi, name.c_str()), (StoredValue{REG_DWORD, Dword(value)})) << name;
    }
}

// ---- the tray icon ----

TEST_F(Background, TrayIconIsAddedChangesWhileFlashingAndGoesAtExit) {
    PutInt("TrayIcon", 1);
    Start();
    CountHolds();
    ASSERT_EQ(NotifyLog().size(), 1u);
    EXPECT_EQ(NotifyLog()[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(NotifyLog()[0].answer) << "the shell took the icon";
    EXPECT_EQ(NotifyLog()[0].tip, L"Vistrel — показ кадров остановлен");
    // Kept to compare handles: the picture while flashing must be another one, and after stopping
    // this same handle has to come back.
    const HICON resting = NotifyLog()[0].icon;
    ASSERT_NE(resting, nullptr);

    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(Program().main->Flasher.Running());
    ASSERT_EQ(NotifyLog().size(), 2u);
    EXPECT_EQ(NotifyLog()[1].message, static_cast<DWORD>(NIM_MODIFY));
    EXPECT_TRUE(NotifyLog()[1].answer);
    EXPECT_EQ(NotifyLog()[1].tip, L"Vistrel — кадры показываются");
    EXPECT_NE(NotifyLog()[1].icon, resting) << "another picture while flashing";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(NotifyLog()[1].icon, &info)) << "a real icon";
    // GetIconInfo makes copies of the icon's two bitmaps, and the caller has to delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(NotifyLog().size(), 3u);
    EXPECT_EQ(NotifyLog()[2].icon, resting);
    EXPECT_EQ(NotifyLog()[2].tip, L"Vistrel — показ кадров остановлен");

    Exit();
    // Four calls for the whole run: added, changed at the start of flashing, changed back at its
    // stop, removed at exit. A needless extra update would fail this count.
    ASSERT_EQ(NotifyLog().size(), 4u);
    EXPECT_EQ(NotifyLog()[3].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(NotifyLog()[3].answer) << "the icon was there to remove";
}

TEST_F(Background, TrayIconFollowsTheOptionAndComesBackWhenTheShellRestarts) {
    Start();
    EXPECT_TRUE(NotifyLog().empty()) << "off by default";
    RunOptions([](TOptionsForm& f) { f.TrayIconCheck.SetChecked(true); }, true);
    ASSERT_TRUE(Part().Icon().Shown());
    // The shell's restart: the icon is added again.
    NotifyLog().clear();
    // The shell broadcasts this message to top-level windows when its taskbar is made anew. The
    // number is given out at run time for the name, so the test gets the same one as the program
    // by registering the same text.
    SendMessageW(Program().main->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    // Looks at the last call and not at the number of calls, so the program may do something else
    // with the icon before it adds it.
    ASSERT_FALSE(NotifyLog().empty());
    EXPECT_EQ(NotifyLog().back().message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(NotifyLog().back().answer);
    RunOptions([](TOptionsForm& f) { f.TrayIconCheck.SetChecked(false); }, true);
    EXPECT_FALSE(Part().Icon().Shown());
    EXPECT_EQ(NotifyLog().back().message, static_cast<DWORD>(NIM_DELETE));
    // Without the icon a restart of the shell adds nothing.
    NotifyLog().clear();
    SendMessageW(Program().main->Handle(), RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    EXPECT_TRUE(NotifyLog().empty());
}

TEST_F(Background, MinimisingHidesIntoTheTrayAndAClickBringsTheWindowBack) {
    // Without the icon a minimised window stays on the taskbar, as before.
    Start();
    ShowWindow(Program().main->Handle(), SW_MINIMIZE);
    Pump();
    // A minimised window still counts as visible to the system, so this tells a window on the
    // taskbar from one that has been hidden.
    EXPECT_TRUE(IsWindowVisible(Program().main->Handle()));
    ShowWindow(Program().main->Handle(), SW_RESTORE);
    Exit();

    PutInt("TrayIcon", 1);
    Start();
    HWND main = Program().main->Handle();
    ShowWindow(main, SW_MINIMIZE);
    Pump();
    EXPECT_FALSE(IsWindowVisible(main)) << "out of the taskbar";
    // The shell reports a click on the icon as the window's callback message.
    SendMessageW(main, app::Background::kTrayMessage, app::TrayIcon::kId, WM_LBUTTONUP);
    Pump();
    EXPECT_TRUE(IsWindowVisible(main));
    // Being visible is not enough, since a minimised window is visible too. The click has to
    // restore it as well as show it.
    EXPECT_FALSE(IsIconic(main));
}

TEST_F(Background, TheTrayMenuStartsStopsShowsAndExitsAsTheCloseBoxDoes) {
    PutInt("TrayIcon", 1);
    Start();
    CountHolds();
    auto items = [&] {
        ui::UniqueMenu menu = Part().TrayMenu();
        std::vector<std::wstring> texts;
        for (int i = 0; i < GetMenuItemCount(menu.Get()); ++i) {
            wchar_t text[32] = {};
            GetMenuStringW(menu.Get(), i, text, 32, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    };
    EXPECT_EQ(items(), (std::vector<std::wstring>{L"Старт", L"Пауза", L"Дополнительно…", L"Показать", L"", L"Выход"}));
    Part().TrayCommand(app::Background::kMenuStartStop);
    EXPECT_TRUE(Program().main->Flasher.Running());
    EXPECT_EQ(Program().main->StartButton.Text(), L"Стоп") << "the same as the button";
    EXPECT_EQ(items(), (std::vector<std::wstring>{L"Стоп", L"Пауза", L"Дополнительно…", L"Показать", L"", L"Выход"}));
    Part().TrayCommand(app::Background::kMenuStartStop);
    EXPECT_FALSE(Program().main->Flasher.Running());

    Program().main->Hide();
    Part().TrayCommand(app::Background::kMenuShow);
    EXPECT_TRUE(IsWindowVisible(Program().main->Handle()));

    // The menu opens on a right click, as the shell reports it, and closes without a command.
    // Wine on a bare X server can hand the activation to its desktop as the menu maps (a focus
    // event of a window an earlier test closed), which closes the menu at once: a few tries.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        SetForegroundWindow(Program().main->Handle());
        Pump();
        RunWhileModal(
            [] {
                SendMessageW(Program().main->Handle(), app::Background::kTrayMessage, app::TrayIcon::kId,
                             WM_RBUTTONUP);
            },
            [&] {
                for (HWND h : ThreadWindows()) {
                    wchar_t cls[16] = {};
                    GetClassNameW(h, cls, 16);
                    if (std::wstring(cls) == L"#32768") opened = true;
                }
                if (opened) EndMenu();
                return opened;
            });
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Program().main->Flasher.Running());

    // Выход: the loop ends as with the close box, and every window saves.
    Program().main->FrameTextEdit.SetText(L"сохранено при выходе");
    Part().TrayCommand(app::Background::kMenuExit);
    ui::Application::Instance().Run(false);  // returns once the quit request comes through
    Exit();
    EXPECT_TRUE(StoredAt(Reading::Ansi, "Text").has_value());
    EXPECT_EQ(StoredAt(Reading::Ansi, "TrayIcon"), (StoredValue{REG_DWORD, Dword(1)}));
    EXPECT_EQ(NotifyLog().back().message, static_cast<DWORD>(NIM_DELETE));
}

// ---- the hotkey ----

TEST_F(Background, TheHotkeyIsHeldWhileRunningAndTogglesFlashing) {
    PutInt("HotKey", kCtrlAltF11);
    Start();
    CountHolds();
    EXPECT_EQ(Part().HotKey().Value(), kCtrlAltF11);
    // Held system-wide: nobody else can have it now.
    EXPECT_FALSE(RegisterHotKey(nullptr, 0x7001, kCtrlAltMods, VK_F11));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    // The system reports the key as WM_HOTKEY with our id; it works with the window hidden.
    Program().main->Hide();
    // The system puts this message into the window's queue, so it is posted and then pumped.
    // lParam has the modifiers in its low word and the key in its high word.
    PostMessageW(Program().main->Handle(), WM_HOTKEY, app::GlobalHotKey::kId, MAKELPARAM(kCtrlAltMods, VK_F11));
    Pump();
    EXPECT_TRUE(Program().main->Flasher.Running());
    EXPECT_EQ(Program().main->StartButton.Text(), L"Стоп");
    PostMessageW(Program().main->Handle(), WM_HOTKEY, app::GlobalHotKey::kId, MAKELPARAM(kCtrlAltMods, VK_F11));
    Pump();
    EXPECT_FALSE(Program().main->Flasher.Running());
    Exit();
    // Given back at exit.
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x7001, kCtrlAltMods, VK_F11));
    // Gives the combination up again. Otherwise the other tests that need Ctrl+Alt+F11 would find
    // it taken.
    UnregisterHotKey(nullptr, 0x7001);
}

TEST_F(Background, ATakenHotkeyIsReportedAndTheOptionStaysOff) {
    // Another program holds Ctrl+Alt+F11.
    ASSERT_TRUE(RegisterHotKey(nullptr, 0x7002, kCtrlAltMods, VK_F11));
    struct Release {
        // A failed ASSERT returns from the test at once. The destructor gives the key back on that
        // way out too, so one failure does not spread to later tests.
        ~Release() { UnregisterHotKey(nullptr, 0x7002); }
    } release;

    // Chosen in the options window.
    Start();
    RunOptions([](TOptionsForm& f) { f.HotKeyEdit.SetValue(kCtrlAltF11); }, true);
    auto shown = TakeErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(L"Ctrl+Alt+"), std::wstring::npos) << testing::PrintToString(shown[0]);
    EXPECT_NE(shown[0].find(L"уже занято другой программой"), std::wstring::npos);
    EXPECT_EQ(Program().options->HotKey(), 0) << "the box shows no hotkey";
    EXPECT_EQ(Part().HotKey().Value(), 0);
    Exit();
    // The refused combination is not stored, so the next start does not try it and report it
    // again.
    EXPECT_EQ(StoredAt(Reading::Ansi, "HotKey"), (StoredValue{REG_DWORD, Dword(0)}));

    // Stored from an earlier run.
    PutInt("HotKey", kCtrlAltF11);
    Start();
    shown = TakeErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(L"уже занято"), std::wstring::npos);
    EXPECT_EQ(Program().options->HotKey(), 0);
}

// ---- start with Windows ----

TEST_F(Background, TheRunEntryIsWrittenWithTheQuotedPathAndRemovedWhenOff) {
    Start();
    EXPECT_FALSE(app::AutoStartEntry::Read().has_value());
    const std::wstring path = app::AutoStartEntry::ProgramPath();
    RunOptions([](TOptionsForm& f) { f.AutoStartCheck.SetChecked(true); }, true);
    // The quotes keep a path with spaces together as one program name when Windows runs the entry.
    EXPECT_EQ(app::AutoStartEntry::Read(), L"\"" + path + L"\"");
    // Only the tray option changes here, and still the entry has to be written anew, because its
    // command line depends on both options.
    RunOptions([](TOptionsForm& f) { f.TrayIconCheck.SetChecked(true); }, true);
    EXPECT_EQ(app::AutoStartEntry::Read(), L"\"" + path + L"\" /tray") << "starts in the tray when it has an icon";
    // Other entries of the key are left alone.
    HKEY run;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, app::AutoStartEntry::kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &run, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the closing zero: two characters of two bytes each make 4.
    RegSetValueExW(run, L"Other", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"x"), 4);
    RunOptions([](TOptionsForm& f) { f.AutoStartCheck.SetChecked(false); }, true);
    EXPECT_FALSE(app::AutoStartEntry::Read().has_value());
    // With no place given for type or data the call just tells whether the value exists.
    EXPECT_EQ(RegQueryValueExW(run, L"Other", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    RegDeleteValueW(run, L"Other");
    RegCloseKey(run);
}

// ---- the command line ----

TEST_F(Background, StartSwitchFlashesOnceTheLoopRuns) {
    // An unknown switch in front must not stop the reading of the rest, and the letter case does
    // not matter: /START works here as /tray does in lower case below.
    Start(L"/unknown /START");
    CountHolds();
    EXPECT_TRUE(Program().main->Flasher.Running()) << "switched on by the start-up's own message";
    EXPECT_TRUE(Program().main->MainTimer.Enabled());
    Program().main->MainTimerTimer();
    EXPECT_EQ(holds, 1) << "a frame was shown";
    EXPECT_EQ(Program().main->StartButton.Text(), L"Стоп");
}

TEST_F(Background, TraySwitchHidesTheWindowOnlyWithTheIcon) {
    Start(L"/tray");
    // Without an icon the switch is not obeyed, since a hidden window would leave the user no
    // visible way back to the program.
    EXPECT_FALSE(Program().main->StartsInTray()) << "no icon to come back by";
    Exit();
    PutInt("TrayIcon", 1);
    Start(L"/tray");
    EXPECT_TRUE(Program().main->StartsInTray());
    EXPECT_FALSE(IsWindowVisible(Program().main->Handle()));
    EXPECT_FALSE(Program().main->Flasher.Running());
    SendMessageW(Program().main->Handle(), app::Background::kTrayMessage, app::TrayIcon::kId, WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(Program().main->Handle()));
}

// ---- quiet while the user is busy ----

TEST_F(Background, ABusyTickDrawsNothingAndFramesComeBackAfterwards) {
    Start();
    CountHolds();
    Program().main->Hide();
    Program().options->QuietFullScreenCheck.SetChecked(true);
    // Must outlive the redirection on the next line, so it is declared first and destroyed last.
    FakeUserState userState;
    ui::ScopedCalls<engine::UserBusyCalls> userStateCalls(userState);
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(Program().main->Flasher.Running());
    Pump();
    // Gives pending repaints time to arrive and be handled before the pattern is painted. One that
    // came later would change the screen and look like a frame that had been drawn.
    Sleep(50);
    Pump();
    PaintPattern();
    const ScreenShot before = CaptureScreen();
    // The four quiet states come first on purpose. The picture to compare with is taken once,
    // before the loop, and a state that lets a frame through may leave the screen different.
    const struct {
        QUERY_USER_NOTIFICATION_STATE state;
        bool quiet;
    } states[] = {
        {QUNS_BUSY, true},          {QUNS_RUNNING_D3D_FULL_SCREEN, true}, {QUNS_PRESENTATION_MODE, true},
        {QUNS_NOT_PRESENT, true},   {QUNS_ACCEPTS_NOTIFICATIONS, false},  {QUNS_QUIET_TIME, false},
        {QUNS_APP, false},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(testing::Message() << "state " << s.state);
        FakeState() = s.state;
        // Cleared before the tick, so the number afterwards is that of this state alone: 0 for a
        // skipped tick, 1 for a frame.
        holds = 0;
        Program().main->MainTimerTimer();
        EXPECT_EQ(holds, s.quiet ? 0 : 1);
        if (s.quiet) {
            EXPECT_TRUE(CaptureScreen() == before) << "nothing drawn";
        }
    }
    // With the option off, a full-screen program gets frames as before.
    Program().options->QuietFullScreenCheck.SetChecked(false);
    FakeState() = QUNS_BUSY;
    holds = 0;
    Program().main->MainTimerTimer();
    EXPECT_EQ(holds, 1);
}

LRESULT CALLBACK PlainWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(window, msg, wp, lp);
}

// Another program's window, shown and put in front.
struct WindowInFront {
    WindowInFront(DWORD style, DWORD exStyle, RECT r) {
        // The class is registered once for the process, at the first window. Registering the same
        // name again would fail, and the later windows use the atom that was kept.
        static const ATOM windowClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = PlainWindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
            wc.lpszClassName = L"VistrelTestProgram";
            return RegisterClassW(&wc);
        }();
        // The bounds are edges while the call wants sizes. For {-5, -5, w + 5, h + 5} the width is
        // w + 10, so the window reaches 5 pixels past the screen on every side.
        window = CreateWindowExW(exStyle, MAKEINTATOM(windowClass), L"", style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        // Lets the messages of showing and activating be handled, so that the window is really up
        // when the test goes on.
        Pump();
    }
    ~WindowInFront() {
        DestroyWindow(window);
        Pump();
    }
    HWND window;
};

TEST_F(Background, AProgramInFullScreenInFrontHoldsFramesBack) {
    Start();
    CountHolds();
    Program().main->Hide();
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    ASSERT_TRUE(Program().main->Flasher.Running());
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // Frames are held back for a window that has no caption and also covers the whole screen. The
    // last two cases each miss one of these, and the second shows that being top-most is not
    // needed.
    const struct {
        const char* what;
        DWORD style, exStyle;
        RECT bounds;
        bool quiet;
    } cases[] = {
        {"borderless and top-most over the screen", WS_POPUP, WS_EX_TOPMOST, {0, 0, w, h}, true},
        {"borderless, larger than the screen", WS_POPUP, 0, {-5, -5, w + 5, h + 5}, true},
        {"with a caption, as large as the screen", WS_OVERLAPPEDWINDOW, 0, {0, 0, w, h}, false},
        {"borderless, half the screen", WS_POPUP, WS_EX_TOPMOST, {0, 0, w / 2, h}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            WindowInFront program(c.style, c.exStyle, c.bounds);
            // If the window did not get to the front, the cases that expect a frame would pass
            // without testing anything, so the test stops here.
            ASSERT_EQ(GetForegroundWindow(), program.window);
            Program().options->QuietFullScreenCheck.SetChecked(true);
            holds = 0;
            Program().main->MainTimerTimer();
            EXPECT_EQ(holds, c.quiet ? 0 : 1);
            // Without the option, frames as before.
            Program().options->QuietFullScreenCheck.SetChecked(false);
            holds = 0;
            Program().main->MainTimerTimer();
            EXPECT_EQ(holds, 1);
            // On again before the window goes away, so that the tick after the block shows frames
            // returning with the option still set.
            Program().options->QuietFullScreenCheck.SetChecked(true);
        }
        // The program is gone: frames come back by themselves.
        holds = 0;
        Program().main->MainTimerTimer();
        EXPECT_EQ(holds, 1);
    }
}

TEST_F(Background, WineIsNeverBusy) {
    // The real calls: Wine's notification state, and the input desktop being the user's own.
    EXPECT_FALSE(engine::UserBusy::Now());
}

}  // namespace
