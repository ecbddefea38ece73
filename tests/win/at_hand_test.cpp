// Everything found without the read-me, through the real windows: the options window from the
// main window and the tray, the tray's pause, Try, the tooltips, Enter and Esc in the option
// windows, the text file named in the main window, and frame windows kept out of captures.
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "app/Background.h"
#include "app/Help.h"
#include "dialogs/MaskForm.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "ui/Overlay.h"

namespace {

using namespace testing_support;

void PutInt(const char* name, std::int32_t v) { Put(name, REG_DWORD, Dword(v)); }

// The options window, opened by `open`, seen modal and cancelled; true when it came.
bool OptionsOpenBy(const std::function<void()>& open) {
    bool seen = false;
    WhileModal(open, [&] {
        TOptionsForm& f = *Program().options;
        if (!f.Visible()) return false;
        seen = f.Modal();
        SendMessageW(f.CancelButton.Handle(), BM_CLICK, 0, 0);
        return true;
    });
    Pump();
    return seen && !Program().options->Visible();
}

// The tooltip window a form made for its controls.
HWND TipsOf(HWND form) {
    for (HWND h = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); h;
         h = FindWindowExW(nullptr, h, TOOLTIPS_CLASSW, nullptr))
        if (GetWindow(h, GW_OWNER) == form) return h;
    return nullptr;
}
// The tip the form's tooltip window holds for a control; empty for none.
std::wstring TipOf(ui::TForm& form, ui::Control& control) {
    HWND tips = TipsOf(form.Handle());
    if (!tips) return {};
    wchar_t text[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = form.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

// The part of the screen a window covers, into build/screens/<name>.png.
void ShotOf(HWND window, const std::string& name, int margin = 0) {
    RECT rc;
    GetWindowRect(window, &rc);
    SaveShotPart(CaptureScreen(), {rc.left - margin, rc.top - margin, rc.right + margin, rc.bottom + margin}, name);
}

// ---- the options window, without the system menu ----

class AtHand : public ErrorCaptureTest {
protected:
    void Start(const wchar_t* commandLine = L"") override {
        ErrorCaptureTest::Start(commandLine);
        Program().main->Show();
        Pump();
    }
};

TEST_F(AtHand, TheOptionsWindowOpensFromItsButtonItsAltLetterAndTheTrayMenu) {
    PutInt("TrayIcon", 1);
    Start();
    TMainForm& main = *Program().main;
    EXPECT_EQ(main.OptionsButton.Text(), L"Дополни&тельно…");
    EXPECT_TRUE(IsWindowVisible(main.OptionsButton.Handle()));
    // The two new buttons lie in the content frame's first row, clear of every other control.
    RECT client;
    GetClientRect(main.Handle(), &client);
    for (ui::Control* added : {static_cast<ui::Control*>(&main.TryButton), static_cast<ui::Control*>(&main.OptionsButton)}) {
        const RECT a = ClientBoundsOf(added->Handle());
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= client.right && a.bottom <= client.bottom);
        for (ui::Control* other : main.CreationOrder()) {
            if (other == added || other == &main.ContentGroup || !IsWindowVisible(other->Handle())) continue;
            const RECT o = ClientBoundsOf(other->Handle());
            RECT both;
            EXPECT_FALSE(IntersectRect(&both, &a, &o))
                << testing::PrintToString(added->Text()) << " over " << testing::PrintToString(other->Text());
        }
    }

    EXPECT_TRUE(OptionsOpenBy([&] { SendMessageW(main.OptionsButton.Handle(), BM_CLICK, 0, 0); })) << "its button";
    EXPECT_TRUE(OptionsOpenBy([&] {
        main.StartButton.SetFocus();
        Pump();
        // Alt and the letter, as the keyboard delivers it.
        PostMessageW(GetFocus(), WM_SYSCHAR, L'т', 1 << 29);
        Pump();
    })) << "Alt+т";
    // From the tray with the main window put away there.
    main.Hide();
    Pump();
    EXPECT_TRUE(OptionsOpenBy([] { Program().main->BackgroundPart()->TrayCommand(app::Background::kMenuOptions); }))
        << "the tray menu";
    EXPECT_FALSE(IsWindowVisible(main.Handle())) << "the main window stays in the tray";
}

// ---- the pause ----

// The pause's clocks, moved on by the test.
struct FakePauseClock : app::PauseCalls {
    ULONGLONG now = 5'000'000;
    SYSTEMTIME local{2027, 1, 1, 4, 23, 50, 0, 0};  // 23:50
    ULONGLONG Now() override { return now; }
    SYSTEMTIME LocalNow() override { return local; }
};
// Timers as the system starts them, but one of a minute or more comes after 20 ms: the pause's
// timer fires at once, and its handler decides by the clock.
struct QuickLongTimers : ui::SystemTimerCalls {
    std::vector<UINT> longAsked;
    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms) override {
        if (ms < 60'000) return SystemTimerCalls::SetTimer(window, id, ms);
        longAsked.push_back(ms);
        return SystemTimerCalls::SetTimer(window, id, 20);
    }
};
struct NotifyRecord {
    HICON icon;
    std::wstring tip;
};
struct RecordingTray : app::SystemTrayIconCalls {
    std::vector<NotifyRecord> log;
    BOOL Notify(DWORD message, NOTIFYICONDATAW& data) override {
        if (message != NIM_DELETE) log.push_back({data.hIcon, data.szTip});
        return SystemTrayIconCalls::Notify(message, data);
    }
};

class Pause : public AtHand {
protected:
    void SetUp() override {
        AtHand::SetUp();
        PutInt("TrayIcon", 1);
        Start();
        flasherCalls.hold = [](int) {};
        Program().main->IntervalEdit.SetValue(9999);
    }
    app::Background& Part() { return *Program().main->BackgroundPart(); }
    bool Running() { return Program().main->Flasher.Running(); }
    std::vector<std::wstring> PauseItems(bool* grayed) {
        ui::UniqueMenu menu = Part().TrayMenu();
        HMENU pause = GetSubMenu(menu.Get(), 1);
        *grayed = (GetMenuState(menu.Get(), 1, MF_BYPOSITION) & MF_GRAYED) != 0;
        std::vector<std::wstring> texts;
        for (int i = 0; pause && i < GetMenuItemCount(pause); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(pause, i, text, 64, MF_BYPOSITION);
            texts.push_back(text);
        }
        return texts;
    }

    FakePauseClock clock;
    ui::ScopedCalls<app::PauseCalls> clockScope{clock};
    QuickLongTimers timers;
    ui::ScopedCalls<ui::TimerCalls> timerScope{timers};
    RecordingTray tray;
    ui::ScopedCalls<app::TrayIconCalls> trayScope{tray};
    FlasherCallsForTest flasherCalls;
};

TEST_F(Pause, AQuarterPauseStopsSaysUntilWhenAndFlashingComesBackByItselfOnTime) {
    bool grayed = false;
    EXPECT_EQ(PauseItems(&grayed), (std::vector<std::wstring>{L"На 15 минут", L"На 1 час", L"До следующего старта"}));
    EXPECT_TRUE(grayed) << "nothing to pause while stopped";
    Program().main->StartButtonClick();
    ASSERT_TRUE(Running());
    PauseItems(&grayed);
    EXPECT_FALSE(grayed);
    const HICON flashingIcon = tray.log.back().icon;

    Part().TrayCommand(app::Background::kMenuPauseQuarter);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(Part().Paused());
    EXPECT_EQ(Program().main->StartButton.Text(), L"Старт");
    ASSERT_TRUE(Part().ResumesAt().has_value());
    EXPECT_EQ(*Part().ResumesAt(), clock.now + 15 * 60'000);
    EXPECT_EQ(tray.log.back().tip, L"Vistrel — пауза до 00:05") << "the clock's time, past midnight";
    const HICON pausedIcon = tray.log.back().icon;
    EXPECT_NE(pausedIcon, flashingIcon);
    {
        ui::UniqueMenu menu = Part().TrayMenu();
        EXPECT_EQ(GetMenuState(GetSubMenu(menu.Get(), 1), 0, MF_BYPOSITION) & MF_CHECKED, static_cast<UINT>(MF_CHECKED))
            << "the pause in force is ticked";
    }
    ASSERT_FALSE(timers.longAsked.empty());
    EXPECT_EQ(timers.longAsked.front(), 15u * 60'000);

    // The timer comes, but the clock says a minute is left: still paused, asked again for it.
    clock.now += 14 * 60'000;
    const std::size_t asked = timers.longAsked.size();
    ASSERT_TRUE(PumpUntil([&] { return timers.longAsked.size() > asked; }, 5));
    EXPECT_FALSE(Running());
    EXPECT_EQ(timers.longAsked.back(), 60'000u);
    // Its time: flashing comes back by itself, and the icon says so.
    clock.now += 60'000;
    ASSERT_TRUE(PumpUntil([&] { return Running(); }, 5));
    EXPECT_FALSE(Part().Paused());
    EXPECT_EQ(tray.log.back().tip, L"Vistrel — кадры показываются");
    EXPECT_EQ(tray.log.back().icon, flashingIcon);
}

TEST_F(Pause, AnHourAndUntilTheNextStartAndAnyStartEndsThePause) {
    Program().main->StartButtonClick();
    Part().TrayCommand(app::Background::kMenuPauseHour);
    EXPECT_EQ(*Part().ResumesAt(), clock.now + 60 * 60'000);
    EXPECT_EQ(tray.log.back().tip, L"Vistrel — пауза до 00:50");
    // Changed to a pause that waits for the user: no time, no timer, no start by itself.
    Part().TrayCommand(app::Background::kMenuPauseUntilStart);
    EXPECT_TRUE(Part().Paused());
    EXPECT_FALSE(Part().ResumesAt().has_value());
    EXPECT_EQ(tray.log.back().tip, L"Vistrel — пауза до следующего старта");
    clock.now += 2 * 60 * 60'000;
    Sleep(60);
    Pump();
    EXPECT_FALSE(Running());
    // The Start button ends it, as the tray's Старт and the hotkey would.
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_TRUE(Running());
    EXPECT_FALSE(Part().Paused());
    EXPECT_EQ(tray.log.back().tip, L"Vistrel — кадры показываются");
}

// The tray menu as it opens on a right click with its pause submenu opened from the keyboard,
// photographed.
void ShootTrayMenu(const std::string& name) {
    bool shot = false;
    for (int attempt = 0; attempt < 5 && !shot; ++attempt) {
        SetForegroundWindow(Program().main->Handle());
        Pump();
        SetCursorPos(600, 300);
        int step = 0;
        RunWhileModal(
            [] {
                SendMessageW(Program().main->Handle(), app::Background::kTrayMessage, app::TrayIcon::kId,
                             WM_RBUTTONUP);
            },
            [&] {
                std::vector<HWND> menus;
                for (HWND h : ThreadWindows()) {
                    wchar_t cls[16] = {};
                    GetClassNameW(h, cls, 16);
                    if (std::wstring(cls) == L"#32768") menus.push_back(h);
                }
                if (menus.empty()) return false;
                // Down to "Пауза", then right into it.
                if (step < 3) {
                    PostMessageW(menus.front(), WM_KEYDOWN, step < 2 ? VK_DOWN : VK_RIGHT, 1);
                    ++step;
                    return false;
                }
                if (menus.size() < 2 && ++step < 60) return false;
                Sleep(100);
                RECT all{};
                for (HWND h : menus) {
                    RECT r;
                    GetWindowRect(h, &r);
                    UnionRect(&all, &all, &r);
                }
                SaveShotPart(CaptureScreen(), {all.left - 4, all.top - 4, all.right + 4, all.bottom + 4}, name);
                shot = true;
                EndMenu();
                return true;
            });
    }
    EXPECT_TRUE(shot) << name;
}

TEST_F(Pause, TheTrayMenuRunningAndPausedInBothLanguages) {
    for (const wchar_t* language : {L"/lang=ru", L"/lang=en"}) {
        const std::string suffix = language == std::wstring(L"/lang=ru") ? "ru" : "en";
        if (suffix == "en") {
            Exit();
            Start(language);
            flasherCalls.hold = [](int) {};
            Program().main->IntervalEdit.SetValue(9999);
        }
        Program().main->StartButtonClick();
        ShootTrayMenu("tray-menu-running-" + suffix);
        Part().TrayCommand(app::Background::kMenuPauseQuarter);
        EXPECT_TRUE(Part().Paused());
        ShootTrayMenu("tray-menu-paused-" + suffix);
        if (suffix == "en") EXPECT_EQ(tray.log.back().tip, L"Vistrel — paused until 00:05");
    }
}

// ---- Try ----

class Try : public FlashingTest {};

TEST_F(Try, OneFrameNowExactlyAsATickWouldDrawItAndFlashingStaysOff) {
    TMainForm& main = *Program().main;
    main.FrameTextEdit.SetText(L"Проба");
    main.DurationEdit.SetValue(30);
    for (engine::FrameMethod method : {engine::FrameMethod::ScreenCopy, engine::FrameMethod::Overlay}) {
        SCOPED_TRACE(method == engine::FrameMethod::Overlay ? "frame window" : "screen copy");
        UseMethod(method);
        holds.clear();
        SendMessageW(main.TryButton.Handle(), BM_CLICK, 0, 0);
        Pump();
        ASSERT_EQ(holds, std::vector<int>{30}) << "one frame, held as long as a tick holds it";
        EXPECT_FALSE(ChangedArea(before, during).Empty()) << "it was on the screen";
        const ScreenShot tried = during;
        EXPECT_FALSE(main.Flasher.Running());
        EXPECT_FALSE(main.MainTimer.Enabled()) << "no ticks follow";
        EXPECT_EQ(main.StartButton.Text(), L"Старт");
        Sleep(50);
        Pump();
        // The screen copy paints back what it saved; the frame window goes (what lies beneath
        // repaints itself, and nothing does on this bare screen).
        if (method == engine::FrameMethod::ScreenCopy)
            EXPECT_TRUE(ChangedArea(before, CaptureScreen()).Empty()) << "the screen is put back";
        EXPECT_EQ(FindWindowW(L"VistrelFrame", nullptr), nullptr) << "no frame window is left";
        EXPECT_TRUE(holds.size() == 1u) << "and no more frames";
        // The first tick after a Start draws the same frame.
        Click();
        ASSERT_TRUE(main.Flasher.Running());
        EXPECT_FALSE(IsWindowEnabled(main.TryButton.Handle())) << "frames come already";
        Tick();
        EXPECT_TRUE(ChangedArea(tried, during).Empty());
        Click();
        EXPECT_TRUE(IsWindowEnabled(main.TryButton.Handle()));
    }
}

TEST_F(Try, EverythingATryMadeGoesWithItByEitherMethod) {
    TMainForm& main = *Program().main;
    for (engine::FrameMethod method : {engine::FrameMethod::ScreenCopy, engine::FrameMethod::Overlay}) {
        UseMethod(method);
        const int gdi = ui::LiveHandles(ui::HandleKind::Gdi), user = ui::LiveHandles(ui::HandleKind::User);
        main.TryButtonClick();
        EXPECT_EQ(holds.size(), 1u);
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::User), user);
        EXPECT_EQ(main.Flasher.ScreenDC(), nullptr) << "the screen's device context is given back";
        holds.clear();
    }
}

// ---- frames kept out of screen captures ----

struct AffinityCall {
    HWND window;
    DWORD affinity;
    bool operator==(const AffinityCall&) const = default;
};
struct RecordingAffinity : ui::SystemOverlayCalls {
    std::vector<AffinityCall> calls;
    BOOL SetDisplayAffinity(HWND window, DWORD affinity) override {
        calls.push_back({window, affinity});
        return SystemOverlayCalls::SetDisplayAffinity(window, affinity);
    }
};

class CaptureExclusion : public FlashingTest {
protected:
    RecordingAffinity affinity;
    ui::ScopedCalls<ui::OverlayCalls> scope{affinity};
};

TEST_F(CaptureExclusion, AFrameWindowAsksToBeLeftOutOncePerChoiceAndTheScreenCopyNever) {
    TOptionsForm& options = *Program().options;
    EXPECT_TRUE(options.KeepOutOfCapture()) << "on at first";
    Click();
    Tick();
    EXPECT_TRUE(affinity.calls.empty()) << "the screen copy has no window to leave out";
    UseMethod(engine::FrameMethod::Overlay);
    Tick();
    const std::vector<HWND> windows = Program().main->Flasher.FrameWindows();
    ASSERT_EQ(windows.size(), 1u);
    // The frame's window and the one that shows the lower half of a frame over the whole work area.
    ASSERT_EQ(affinity.calls.size(), 2u);
    EXPECT_EQ(affinity.calls[0], (AffinityCall{windows[0], WDA_EXCLUDEFROMCAPTURE}));
    EXPECT_NE(affinity.calls[1].window, windows[0]);
    EXPECT_EQ(affinity.calls[1].affinity, static_cast<DWORD>(WDA_EXCLUDEFROMCAPTURE));
    Tick();
    EXPECT_EQ(affinity.calls.size(), 2u) << "asked once, not at every frame";
    options.KeepOutOfCaptureCheck.SetChecked(false);
    Tick();
    ASSERT_EQ(affinity.calls.size(), 4u);
    EXPECT_EQ(affinity.calls[2], (AffinityCall{windows[0], WDA_NONE}));
    EXPECT_EQ(affinity.calls[3], (AffinityCall{affinity.calls[1].window, WDA_NONE}));
}

TEST_F(CaptureExclusion, TheOptionIsGreyedWithANoteWhileTheScreenCopyIsChosen) {
    TOptionsForm& f = *Program().options;
    WhileModal([] { SendMessageW(Program().main->OptionsButton.Handle(), BM_CLICK, 0, 0); },
               [&] {
                   if (!f.Visible()) return false;
                   EXPECT_FALSE(IsWindowEnabled(f.KeepOutOfCaptureCheck.Handle()));
                   EXPECT_EQ(f.CaptureNoteLabel.Text(), L"(только в окне)");
                   SendMessageW(f.OverlayRB.Handle(), BM_CLICK, 0, 0);
                   EXPECT_TRUE(IsWindowEnabled(f.KeepOutOfCaptureCheck.Handle()));
                   EXPECT_EQ(f.CaptureNoteLabel.Text(), L"");
                   SendMessageW(f.CancelButton.Handle(), BM_CLICK, 0, 0);
                   return true;
               });
    EXPECT_FALSE(IsWindowEnabled(f.KeepOutOfCaptureCheck.Handle())) << "Cancel puts the note back too";
}

// What this system does with the call: reported, whatever it is (a system without the exclusion
// refuses it, and then nothing changes).
TEST_F(CaptureExclusion, WhatTheSystemAnswers) {
    ui::OverlayWindow window;
    SetLastError(0);
    const BOOL answer = ui::OverlayCalls::System().SetDisplayAffinity(window.Handle(), WDA_EXCLUDEFROMCAPTURE);
    const DWORD error = GetLastError();
    DWORD now = 0xFFFF;
    using GetFn = BOOL(WINAPI*)(HWND, DWORD*);
    auto get = reinterpret_cast<GetFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetWindowDisplayAffinity")));
    const BOOL read = get ? get(window.Handle(), &now) : FALSE;
    std::printf("SetWindowDisplayAffinity(WDA_EXCLUDEFROMCAPTURE): %d (error %lu); GetWindowDisplayAffinity: %d, %lu\n",
                answer, error, read, now);
    RecordProperty("SetWindowDisplayAffinity", answer);
    RecordProperty("GetWindowDisplayAffinity", static_cast<int>(now));
}

// ---- Enter and Esc ----

TEST_F(AtHand, EnterAndEscCloseEachOptionWindowAsItsCloseBoxDoes) {
    Start();
    TMainForm& main = *Program().main;
    struct Row {
        const char* name;
        std::function<void()> open;
        ui::TForm* form;
    };
    const Row rows[] = {
        {"text position", [&] { main.TextPositionButton.Click(); }, Program().textPosition},
        {"text settings", [&] { main.TextSettingsButton.Click(); }, Program().textSettings},
        {"picture position", [&] { main.PictPositionButton.Click(); }, Program().pictPosition},
        {"picture settings", [&] { main.PictSettingsButton.Click(); }, Program().pictSettings},
        {"options", [&] { main.OptionsButtonClick(); }, Program().options},
        {"folder chooser", [] { Program().selectFolder->Execute(); }, Program().selectFolder},
        {"mask", [] { Program().mask->Execute(); }, Program().mask},
    };
    for (const Row& row : rows) {
        for (WPARAM key : {VK_ESCAPE, VK_RETURN}) {
            SCOPED_TRACE(testing::Message() << row.name << (key == VK_ESCAPE ? " Esc" : " Enter"));
            // The modal loop ends as the window hides; a key that does nothing runs the probe on
            // until it gives up, which fails.
            bool pressed = false;
            RunWhileModal(row.open, [&] {
                if (pressed || !row.form->Visible()) return false;
                PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
                PostMessageW(GetFocus(), WM_KEYUP, key, 1u << 31 | 1u << 30 | 1);
                pressed = true;
                return false;
            });
            EXPECT_TRUE(pressed);
            EXPECT_FALSE(row.form->Visible());
            EXPECT_NE(row.form->Handle(), nullptr) << "hidden, not destroyed";
        }
    }
    EXPECT_TRUE(main.Visible()) << "the main window takes neither key";
    PostMessageW(main.StartButton.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    Pump();
    EXPECT_TRUE(main.Visible());
}

// ---- the choosers ----

TEST_F(AtHand, ThePictureChooserListsEveryKindAndAllFilesWithNoReadOnlyBoxInThePicturesFolder) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"Загрузки кадров";
    CreateDirectoryW(folder.c_str(), nullptr);
    Start();
    TMainForm& main = *Program().main;
    main.PictPathEdit.SetText(folder + L"\\фото.jpeg");
    std::vector<std::wstring> filters;
    std::wstring folderShown, nameShown;
    bool readOnlyShown = true;
    WhileModal([&] { main.OpenPicButton.Click(); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   HWND dlg = dialogs.front();
                   HWND list = GetDlgItem(dlg, cmb1);
                   for (LRESULT i = 0; i < SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
                       wchar_t item[128] = {};
                       SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
                       filters.push_back(item);
                   }
                   HWND ro = GetDlgItem(dlg, chx1);
                   readOnlyShown = ro && IsWindowVisible(ro);
                   wchar_t text[MAX_PATH] = {};
                   SendMessageW(dlg, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(text));
                   folderShown = text;
                   nameShown = WindowText(GetDlgItem(dlg, cmb13));
                   if (nameShown.empty()) nameShown = WindowText(GetDlgItem(dlg, edt1));
                   PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
                   return true;
               });
    EXPECT_EQ(filters, (std::vector<std::wstring>{L"Графические файлы (*.bmp; *.jpg; *.jpeg; *.png)", L"Все файлы (*.*)"}));
    EXPECT_FALSE(readOnlyShown);
    EXPECT_EQ(_wcsicmp(folderShown.c_str(), folder.c_str()), 0) << testing::PrintToString(folderShown);
    EXPECT_EQ(nameShown, L"фото.jpeg");
    EXPECT_EQ(main.PictPathEdit.Text(), folder + L"\\фото.jpeg") << "Cancel changes nothing";
    RemoveDirectoryW(folder.c_str());
}

TEST_F(AtHand, TheFolderChooserOpensAtTheFolderInUse) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"папка кадров";
    CreateDirectoryW(folder.c_str(), nullptr);
    Start();
    TPictSettingsForm& f = *Program().pictSettings;
    f.PictFolderEdit.SetText(folder);
    std::wstring selected;
    WhileModal([&] { f.SelectFolderButtonClick(); },
               [&] {
                   TSelectFolderDialog& chooser = *Program().selectFolder;
                   if (!chooser.Visible()) return false;
                   selected = chooser.ShellTreeView.SelectedPath();
                   SendMessageW(chooser.CancelButton.Handle(), BM_CLICK, 0, 0);
                   return true;
               });
    EXPECT_EQ(_wcsicmp(selected.c_str(), folder.c_str()), 0) << testing::PrintToString(selected);
    EXPECT_EQ(f.PictFolderEdit.Text(), folder) << "Cancel keeps it";
    RemoveDirectoryW(folder.c_str());
}

// ---- long paths ----

TEST_F(AtHand, ALongPathShowsItsNameWithTheMiddleCutAndWholeInItsTip) {
    Start();
    TMainForm& main = *Program().main;
    const std::wstring path =
        L"C:\\Users\\Пользователь\\Downloads\\Отпуск на море 2026\\Лучшие кадры\\закат над морем.jpg";
    main.PictPathEdit.SetText(path);
    Pump();
    EXPECT_EQ(main.PictPathEdit.Text(), path) << "the text itself is kept whole";
    EXPECT_EQ(main.PictPathEdit.Tip(), path);
    EXPECT_EQ(TipOf(main, main.PictPathEdit), path);
    RECT text;
    SendMessageW(main.PictPathEdit.Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    ui::WindowDC dc(main.PictPathEdit.Handle());
    ui::SelectObjectScope font(dc.Get(), reinterpret_cast<HFONT>(SendMessageW(main.PictPathEdit.Handle(), WM_GETFONT, 0, 0)));
    const std::wstring shown = ui::Edit::ShownPath(dc.Get(), path, text.right - text.left);
    EXPECT_TRUE(shown.find(L"...") != std::wstring::npos || shown.find(L"…") != std::wstring::npos)
        << "the system's ellipsis: " << testing::PrintToString(shown);
    EXPECT_EQ(shown.rfind(L"C:\\", 0), 0u) << testing::PrintToString(shown);
    const std::wstring name = L"\\закат над морем.jpg";
    EXPECT_EQ(shown.substr(shown.size() - name.size()), name) << testing::PrintToString(shown);
    SIZE need{};
    GetTextExtentPoint32W(dc.Get(), shown.c_str(), static_cast<int>(shown.size()), &need);
    EXPECT_LE(need.cx, text.right - text.left);
    // The picture's placeholder is no path: no tip.
    main.PictPathEdit.SetText(L"Изображение не выбрано");
    EXPECT_EQ(main.PictPathEdit.Tip(), L"");
    main.PictPathEdit.SetText(path);
    UpdateWindow(main.Handle());
    Pump();
    Sleep(50);
    ShotOf(main.Handle(), "main-long-path");
}

// ---- tooltips ----

TEST_F(AtHand, EveryIconButtonAndTheLessObviousOptionsHaveTipsInBothLanguages) {
    for (const wchar_t* language : {L"/lang=ru", L"/lang=en"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(language)));
        Start(language);
        const bool english = language == std::wstring(L"/lang=en");
        TMainForm& m = *Program().main;
        TOptionsForm& o = *Program().options;
        struct Row {
            ui::TForm& form;
            ui::Control& control;
            const wchar_t* english;
        };
        const Row rows[] = {
            {m, m.FontButton, L"Font of the frame's text"},
            {m, m.TextPositionButton, L"Position of the text on the screen"},
            {m, m.TextSettingsButton, L"Text background and lines from a file"},
            {m, m.OpenPicButton, L"Choose a picture file"},
            {m, m.PictPositionButton, L"Position and size of the picture"},
            {m, m.PictSettingsButton, L"Pictures from a folder"},
            {m, m.TryButton, L"Show one frame now, without switching flashing on"},
            {*Program().textSettings, Program().textSettings->SelectTextFileButton, L"Choose a text file"},
            {*Program().pictSettings, Program().pictSettings->SelectFolderButton, L"Choose a folder of pictures"},
            {o, o.OverlayRB, nullptr},
            {o, o.ScreenCopyRB, nullptr},
            {o, o.OpacityEdit, nullptr},
            {o, o.HotKeyEdit, nullptr},
            {o, o.KeepOutOfCaptureCheck, nullptr},
        };
        for (const Row& row : rows) {
            row.form.MakeControls();
            const std::wstring tip = TipOf(row.form, row.control);
            EXPECT_FALSE(tip.empty()) << testing::PrintToString(row.control.Text());
            EXPECT_EQ(tip, row.control.Tip());
            if (english && row.english) EXPECT_EQ(tip, row.english);
            if (!english) EXPECT_TRUE(std::any_of(tip.begin(), tip.end(), [](wchar_t c) { return c >= 0x400 && c < 0x500; }))
                << "in Russian: " << testing::PrintToString(tip);
        }
        // Shown where the pointer rests, photographed.
        HWND tips = TipsOf(m.Handle());
        ASSERT_NE(tips, nullptr);
        SetForegroundWindow(m.Handle());
        RECT button;
        GetWindowRect(m.FontButton.Handle(), &button);
        SetCursorPos(button.left + 5, button.top + 5);
        Pump();
        SetCursorPos(button.left + 8, button.top + 8);
        const bool shown = PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }, 5);
        if (shown) {
            Sleep(100);
            RECT tip;
            GetWindowRect(tips, &tip);
            SaveShotPart(CaptureScreen(), {button.left - 20, button.top - 10, std::max(tip.right, button.right) + 10,
                                           std::max(tip.bottom, button.bottom) + 10},
                         english ? "tooltip-en" : "tooltip-ru");
        }
        SetCursorPos(1, 1);
        SendMessageW(tips, TTM_POP, 0, 0);
        Pump();
        // At every density the tips take the controls' font at that density.
        for (int dpi : {144, 192, 96}) {
            RECT at;
            GetWindowRect(m.Handle(), &at);
            SendMessageW(m.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&at));
            Pump();
            EXPECT_EQ(FontOf(tips).lfHeight, FontOf(m.IntervalLabel.Handle()).lfHeight) << dpi;
            EXPECT_EQ(FontOf(tips).lfHeight, -std::lround(13 * dpi / 96.0)) << dpi;
        }
        // The main and help windows in this language, for the record.
        ShotOf(m.Handle(), english ? "main-en" : "main-ru");
        Program().help->Show();
        Pump();
        Sleep(100);
        ShotOf(Program().help->Handle(), english ? "help-en" : "help-ru");
        // The paragraphs wrap to the window: many more lines on the screen than in the text.
        const std::wstring help = Program().help->Memo.Text();
        const auto breaks = std::count(help.begin(), help.end(), L'\n');
        EXPECT_GT(SendMessageW(Program().help->Memo.Handle(), EM_GETLINECOUNT, 0, 0), 2 * (breaks + 1));
        if (english)
            for (const wchar_t* told : {L"Try shows", L"Options…", L"Pause for 15 minutes", L"/start", L"/tray",
                                        L"/lang=en", L"/timinglog=", L"screen sharing", L"key combination"})
                EXPECT_NE(help.find(told), std::wstring::npos) << testing::PrintToString(std::wstring(told));
        Program().help->Hide();
        Exit();
    }
}

// ---- the text file named in the main window ----

TEST_F(AtHand, WhileTheTextComesFromAFileTheMainWindowSaysSoGreyedAndChoosingTheFileTicksTheBox) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"строки кадра.txt";
    WriteBytes(path, "one\r\n", 5);
    Start();
    TMainForm& main = *Program().main;
    TTextSettingsForm& text = *Program().textSettings;
    auto throughTheWindow = [&](const std::function<void()>& edit) {
        WhileModal([&] { main.TextSettingsButton.Click(); },
                   [&] {
                       if (!text.Visible()) return false;
                       edit();
                       PostMessageW(text.Handle(), WM_CLOSE, 0, 0);
                       return true;
                   });
        Pump();
    };
    EXPECT_TRUE(IsWindowVisible(main.FrameTextEdit.Handle()));
    EXPECT_FALSE(IsWindowVisible(main.TextSourceEdit.Handle()));
    throughTheWindow([&] {
        text.TextFileEdit.SetText(path);
        text.TextFileCheck.SetChecked(true);
    });
    EXPECT_FALSE(IsWindowVisible(main.FrameTextEdit.Handle()));
    ASSERT_TRUE(IsWindowVisible(main.TextSourceEdit.Handle()));
    EXPECT_FALSE(IsWindowEnabled(main.TextSourceEdit.Handle())) << "greyed";
    EXPECT_EQ(main.TextSourceEdit.Text(), L"Текст из файла строки кадра.txt");
    EXPECT_EQ(main.TextSourceEdit.Tip(), path) << "the whole path in its tip";
    EXPECT_EQ(main.FrameTextEdit.Text(), L"Здесь должен быть ваш текст") << "the typed text is kept";
    ShotOf(main.Handle(), "main-text-from-file");
    throughTheWindow([&] { text.TextFileCheck.SetChecked(false); });
    EXPECT_TRUE(IsWindowVisible(main.FrameTextEdit.Handle()));
    EXPECT_FALSE(IsWindowVisible(main.TextSourceEdit.Handle()));
    DeleteFileW(path.c_str());
}

}  // namespace
