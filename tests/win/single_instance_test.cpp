// One copy at a time: the lock, and a second start handing its command line to the running
// copy's real main window. The second copy runs on a thread of its own here, as another process
// would, while this thread runs the first copy's message loop.
#include "ProgramFixture.h"

#include "app/SingleInstance.h"
#include "app/Background.h"
#include "core/dialogs/OptionRules.h"
#include "dialogs/OptionsForm.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using namespace testing_support;

constexpr wchar_t kTestLock[] = L"Local\\Vistrel.Instance.Test";

// Runs work on a thread of its own while this thread dispatches messages; gives up (a test
// failure) after about ten seconds.
template <class Work>
void OnAnotherThread(Work work) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    for (int i = 0; i < 1000 && !done; ++i) {
        Pump();
        Sleep(10);
    }
    EXPECT_TRUE(done) << "the other thread did not finish";
    thread.join();  // it ends by itself: every wait in it is bounded
    Pump();
}

TEST(InstanceLock, OneHolderAtATimeAndTheNextTakesOverWhenItGoes) {
    auto first = std::make_unique<app::InstanceLock>(kTestLock);
    EXPECT_TRUE(first->Held());
    std::thread([] {
        app::InstanceLock second(kTestLock);
        EXPECT_FALSE(second.Held()) << "held by the first";
        app::InstanceLock other(std::wstring(kTestLock) + L".OtherUser");
        EXPECT_TRUE(other.Held()) << "another name is another user's";
    }).join();
    bool tookOver = false;
    std::thread waiter([&] {
        app::InstanceLock second(kTestLock);
        tookOver = second.Wait(10000);
    });
    Sleep(50);
    first.reset();  // the first copy ends
    waiter.join();
    EXPECT_TRUE(tookOver);
}

TEST(InstanceLock, TheSessionNameIsPerSessionAndUser) {
    const std::wstring name = app::InstanceLock::SessionName();
    EXPECT_EQ(name.rfind(L"Local\\", 0), 0u) << "the session's own namespace";
    EXPECT_NE(name.find(L".S-1-"), std::wstring::npos) << "the user's identifier";
    EXPECT_EQ(name, app::InstanceLock::SessionName()) << "the same for every copy";
}

TEST(InstanceLock, ASecondStartWithNoWindowToFindWaitsForTheLockOrGivesUp) {
    // The first copy is still starting (no window yet) and then ends: the second runs instead.
    auto first = std::make_unique<app::InstanceLock>(kTestLock);
    bool runs = false;
    std::thread second([&] {
        app::InstanceLock lock(kTestLock);
        runs = app::ClaimOrHandOver(lock, L"", 10000);
    });
    Sleep(300);
    first.reset();
    second.join();
    EXPECT_TRUE(runs);
    // A first copy that never shows a window and never ends: the second gives up, and never runs.
    first = std::make_unique<app::InstanceLock>(kTestLock);
    runs = true;
    std::thread([&] {
        app::InstanceLock lock(kTestLock);
        runs = app::ClaimOrHandOver(lock, L"", 300);
    }).join();
    EXPECT_FALSE(runs);
}

// Every call into the shell's notification area.
std::vector<DWORD>& NotifyCalls() {
    static std::vector<DWORD> calls;
    return calls;
}
struct CountingTray : app::SystemTrayIconCalls {
    BOOL Notify(DWORD message, NOTIFYICONDATAW& data) override {
        NotifyCalls().push_back(message);
        return SystemTrayIconCalls::Notify(message, data);
    }
};

constexpr int kCtrlShiftF9 = (dialogs::kHotKeyControl | dialogs::kHotKeyShift) << 8 | VK_F9;

class SecondStart : public ErrorCaptureTest {
protected:
    void SetUp() override {
        ErrorCaptureTest::SetUp();
        NotifyCalls().clear();
    }
    void TearDown() override {
        Exit();
        ErrorCaptureTest::TearDown();
    }
    // The first copy, as the program's entry point starts it, with the hotkey and the tray icon on.
    void StartFirst(const wchar_t* commandLine) {
        Put("TrayIcon", REG_DWORD, Dword(1));
        Put("HotKey", REG_DWORD, Dword(kCtrlShiftF9));
        app::StartUp(GetModuleHandleW(nullptr), commandLine);
        if (!Program().main->StartsInTray()) Program().main->Show();
        Pump();
        flasherCalls_.hold = [](int) {};
        Program().main->IntervalEdit.SetValue(9999);
    }
    // A second start with this command line; true when it handed it over and ended.
    bool StartSecond(const wchar_t* commandLine) {
        bool handedOver = false;
        OnAnotherThread([&] {
            app::InstanceLock lock(app::InstanceLock::SessionName());
            handedOver = !lock.Held() && !app::ClaimOrHandOver(lock, commandLine, 5000);
        });
        Pump();
        return handedOver;
    }

    // Every call into the notification area is counted, from before the start to after the exit.
    CountingTray tray;
    ui::ScopedCalls<app::TrayIconCalls> trayCalls{tray};

    FlasherCallsForTest flasherCalls_;
};

TEST_F(SecondStart, TheRunningCopyShowsItsWindowAndActsOnStartAndNothingIsDoubled) {
    const struct {
        const wchar_t *first, *second;
        bool minimiseFirst;
        bool shown, flashing;
    } cases[] = {
        {L"", L"", false, true, false},
        {L"", L"", true, true, false},             // minimised: restored
        {L"/tray", L"", false, true, false},       // out of the notification area
        {L"/tray", L"/start", false, true, true},
        {L"", L"/start", false, true, true},
        {L"/start", L"", false, true, true},       // flashing stays on
        {L"/start", L"/start", false, true, true}, // and is not switched off
        {L"/tray /start", L"/START", false, true, true},
        {L"/tray", L"/tray", false, false, false}, // asked for the icon, which shows: stays there
        {L"", L"/tray", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first \"" << testing::PrintToString(std::wstring(c.first))
                                        << "\", second " << testing::PrintToString(std::wstring(c.second))
                                        << (c.minimiseFirst ? ", minimised" : ""));
        StartFirst(c.first);
        app::InstanceLock running(app::InstanceLock::SessionName());
        ASSERT_TRUE(running.Held());
        HWND main = Program().main->Handle();
        if (c.minimiseFirst) {
            ShowWindow(main, SW_MINIMIZE);
            Pump();
        }
        const bool flashingBefore = Program().main->Flasher.Running();
        EXPECT_TRUE(StartSecond(c.second));
        Pump();
        EXPECT_EQ(IsWindowVisible(main) != FALSE, c.shown);
        if (c.shown) {
            EXPECT_FALSE(IsIconic(main));
            EXPECT_EQ(GetForegroundWindow(), main) << "activated";
        }
        EXPECT_EQ(Program().main->Flasher.Running(), c.flashing) << "flashing was " << flashingBefore;
        // Nothing of the first copy changed hands: one icon, the hotkey still held by it.
        EXPECT_EQ(std::count(NotifyCalls().begin(), NotifyCalls().end(), static_cast<DWORD>(NIM_ADD)), 1);
        EXPECT_EQ(Program().main->BackgroundPart()->HotKey().Value(), kCtrlShiftF9);
        EXPECT_EQ(Program().options->HotKey(), kCtrlShiftF9);
        if (Program().main->Flasher.Running()) Program().main->Flasher.Stop();
        app::ShutDown();
        Pump();
        NotifyCalls().clear();
    }
}

TEST_F(SecondStart, UnderAnOpenOptionsWindowThatWindowComesForward) {
    StartFirst(L"");
    app::InstanceLock running(app::InstanceLock::SessionName());
    std::atomic<bool> finished{false};
    bool handedOver = false;
    HWND active = nullptr;
    std::thread second;
    // The second start is answered by the modal window's own loop.
    WhileModal([] { SendMessageW(Program().main->Handle(), WM_SYSCOMMAND, TMainForm::kOptionsCommand, 0); },
               [&] {
                   if (!Program().options->Visible()) return false;
                   if (!second.joinable()) {
                       SetForegroundWindow(GetDesktopWindow());  // the user went elsewhere
                       second = std::thread([&] {
                           app::InstanceLock lock(app::InstanceLock::SessionName());
                           handedOver = !app::ClaimOrHandOver(lock, L"", 5000);
                           finished = true;
                       });
                       return false;
                   }
                   if (!finished) return false;
                   active = GetForegroundWindow();
                   SendMessageW(Program().options->CancelButton.Handle(), BM_CLICK, 0, 0);
                   return true;
               });
    if (second.joinable()) second.join();
    EXPECT_TRUE(handedOver);
    EXPECT_TRUE(IsWindowVisible(Program().main->Handle()));
    EXPECT_EQ(active, Program().options->Handle());
}

TEST_F(SecondStart, OnlyTheMainWindowOfTheSameUserAnswers) {
    StartFirst(L"");
    EXPECT_EQ(app::FindRunningCopy(app::InstanceLock::SessionName()), Program().main->Handle());
    EXPECT_EQ(app::FindRunningCopy(app::InstanceLock::SessionName() + L"-another"), nullptr);
    // A command line of another kind of data is not taken for ours.
    COPYDATASTRUCT data{0x1234, 0, nullptr};
    EXPECT_EQ(SendMessageW(Program().main->Handle(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
}

}  // namespace
