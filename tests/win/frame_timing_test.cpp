// A frame's time on the screen: the hold's timer and the timer resolution it raises on older
// systems, whole refreshes on a composed display (a fake compositor at 60 and 144 Hz with a
// clock of its own, presenting what the real screen shows), and the timing log.
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"
#include "engine/FrameClock.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace testing_support;
using engine::FrameMethod;
using engine::HoldTimer;


// The timer resolution as an older system's: no high-resolution timer (unless it has one), every
// raise and give-back counted, and no thread delay unless told (the timers, as on Windows).
struct OlderSystem : engine::SystemHoldTimerCalls {
    explicit OlderSystem(bool highResolution) : highResolution(highResolution) {}
    HANDLE CreateTimer(DWORD flags) override {
        // Only a request carrying the high-resolution flag is refused. One without it goes on to
        // the real system call, so a second, ordinary request can still succeed.
        if (!highResolution && (flags & 2 /* high resolution */)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return SystemHoldTimerCalls::CreateTimer(flags);
    }
    // Counts the request and returns 0, the system's success code, without passing it on, so the
    // machine's real timer resolution stays as it was.
    UINT BeginPeriod(UINT period) override {
        EXPECT_EQ(period, 1u);
        ++raised;
        ++calls;
        return 0;
    }
    // The system wants each period given back with the same value it was raised with, hence the
    // same check on 1 as in BeginPeriod.
    UINT EndPeriod(UINT period) override {
        EXPECT_EQ(period, 1u);
        --raised;
        return 0;
    }
    // Both must agree: a test switches the delay on, and the real system must have the call.
    bool CanDelay() override { return delay && SystemHoldTimerCalls::CanDelay(); }

    bool highResolution;
    bool delay = false;
    // raised is a balance and returns to 0 when every raise is given back; calls only grows. So
    // calls == 0 proves there was no raise at all, while raised == 0 also allows a matched pair.
    int raised = 0, calls = 0;
};

TEST(HoldTimerTest, WaitsOnTheHighResolutionTimerWhereThereIsOneAndRaisesNothing) {
    OlderSystem counts(true);
    {
        HoldTimer timer(false, counts);
        EXPECT_TRUE(timer.HighResolution());
        EXPECT_FALSE(timer.RaisedResolution());
        for (int ms : {1, 5, 17}) {
            // Milliseconds turned into counter ticks, multiplying before dividing so that nothing
            // is lost: at 10,000,000 ticks a second, 17 ms is 170,000 ticks.
            const std::int64_t when = timer.Now() + ms * timer.Frequency() / 1000;
            timer.WaitUntil(when);
            EXPECT_GE(timer.Now(), when) << "never returns before its moment";
        }
    }
    // Read after the timer's block has closed, so its destruction is covered too.
    EXPECT_EQ(counts.calls, 0);
}

TEST(HoldTimerTest, ElsewhereRaisesTheResolutionForItsLifeOnly) {
    OlderSystem counts(false);
    {
        // The inner block ends the timer's life before the last check, which is what shows that
        // the destructor gives the resolution back.
        HoldTimer timer(false, counts);
        EXPECT_FALSE(timer.HighResolution());
        EXPECT_TRUE(timer.RaisedResolution());
        EXPECT_EQ(counts.raised, 1);
        const std::int64_t when = timer.Now() + 3 * timer.Frequency() / 1000;
        timer.WaitUntil(when);
        EXPECT_GE(timer.Now(), when);
    }
    EXPECT_EQ(counts.raised, 0) << "given back";
}

// Under Wine the hold waits by the thread's own delay: no timer made, no resolution raised, and
// never back before its moment.
TEST(HoldTimerTest, ByTheThreadsOwnDelayMakesNoTimerAndRaisesNothing) {
    // Setting delay on the fake is not enough, because it asks the real system as well. Without
    // the real call the expectations below could not hold, so the test stops here.
    ASSERT_TRUE(engine::HoldTimerCalls::System().CanDelay());
    OlderSystem counts(false);
    counts.delay = true;
    {
        HoldTimer timer(true, counts);
        EXPECT_TRUE(timer.ThreadDelay());
        EXPECT_FALSE(timer.HighResolution());
        EXPECT_FALSE(timer.RaisedResolution());
        for (int ms : {1, 5, 17}) {
            const std::int64_t when = timer.Now() + ms * timer.Frequency() / 1000;
            timer.WaitUntil(when);
            EXPECT_GE(timer.Now(), when) << ms << " ms: never returns before its moment";
        }
    }
    EXPECT_EQ(counts.calls, 0);
    counts.delay = false;
    // Comes after the check on calls, since a timer that falls back to the ordinary kind raises
    // the resolution and would change that count.
    EXPECT_FALSE(HoldTimer(true, counts).ThreadDelay()) << "without the delay call, the timers";
}

// Fixture for the timing tests: a frame with a solid red background that can be found on the
// screen by its colour, and a log file private to this process.
class FrameTiming : public FramesFromTheTest {
protected:
    void SetUp() override {
        FramesFromTheTest::SetUp();
        Program().textPosition->HAlignCB.SetItemIndex(1);
        Program().textPosition->VAlignCB.SetItemIndex(1);
        // FrameShowing recognises the frame by exactly this colour, so the brush and the checked
        // background below must stay as they are for the tests that look at the screen.
        Program().textSettings->ColorShape.SetBrushColor(kRed);
        Program().textSettings->IsBackGroundCheck.SetChecked(true);
        Program().main->FrameTextEdit.SetText(L"Кадр");
        Pump();
        wchar_t dir[MAX_PATH];
        GetTempPathW(MAX_PATH, dir);
        // The process id keeps test programs running at the same time out of each other's log.
        log_ = std::wstring(dir) + L"vistrel-timing-" + std::to_wstring(GetCurrentProcessId()) + L".csv";
        // The log is appended to, so a file left behind under the same process id would add its
        // lines to the counts the tests make.
        DeleteFileW(log_.c_str());
    }
    void TearDown() override {
        StopFlashing();
        // After a shut-down the main form's pointer is null, so a test that ended the program
        // without starting it again must not be followed through it.
        if (Program().main) {
            // An empty path closes the log; the file has to be closed before it is deleted below.
            Program().main->Flasher.SetTimingLog(L"");
        }
        DeleteFileW(log_.c_str());
        FramesFromTheTest::TearDown();
    }
    // The log's lines, split into fields; the header first.
    std::vector<std::vector<std::string>> LogLines() const {
        // Opened as binary because text mode would turn CR LF into LF and the check for '\r' below
        // would fail on every line.
        std::ifstream in(std::filesystem::path(log_), std::ios::binary);
        std::vector<std::vector<std::string>> lines;
        std::string line;
        while (std::getline(in, line)) {
            EXPECT_TRUE(!line.empty() && line.back() == '\r') << "CR LF";
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> fields;
            std::stringstream ss(line);
            std::string f;
            while (std::getline(ss, f, ',')) fields.push_back(f);
            // getline yields no field after a closing comma: "a,b," gives two. The third, empty
            // one is added here, so that a row whose last column is blank still has its 17 fields.
            if (!line.empty() && line.back() == ',') fields.push_back("");
            lines.push_back(fields);
        }
        return lines;
    }
    // The tests replace the flasher's clock, compositor or hold through this object; the pointers
    // put here are to objects the tests own.
    FlasherCallsForTest flasherCalls_;
    std::wstring log_;
};

TEST_F(FrameTiming, OnAnOlderSystemTheResolutionIsRaisedFromStartToStopAndGivenBackOnEveryPath) {
    OlderSystem counts(false);
    // Declared after counts, so the replacement is undone before the object it points to is gone.
    ui::ScopedCalls<engine::HoldTimerCalls> olderSystem(counts);
    Program().main->DurationEdit.SetValue(2);
    // Start, frames, Stop.
    Program().main->Flasher.Start();
    EXPECT_EQ(counts.raised, 1) << "raised while flashing";
    // The timer's handler is called directly, so a frame is shown at once and not after the
    // interval.
    Program().main->MainTimerTimer();
    Program().main->MainTimerTimer();
    EXPECT_EQ(counts.raised, 1);
    Program().main->Flasher.Stop();
    EXPECT_EQ(counts.raised, 0) << "given back at Stop";
    // A Start that fails on its picture.
    const std::wstring bad = log_ + L".bmp";
    {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before Start reads it. "BM" is a bitmap's signature, but no valid header follows.
        std::ofstream(std::filesystem::path(bad), std::ios::binary) << "BM not a picture";
    }
    Program().main->PictPathEdit.SetText(bad);
    Program().main->PictRB.SetChecked(true);
    // Goes through the program's own handling, so the failure ends up in errors. A direct Start,
    // as used further down, throws to its caller.
    Click();
    EXPECT_FALSE(Program().main->Flasher.Running());
    EXPECT_EQ(counts.raised, 0) << "given back when Start fails";
    EXPECT_EQ(errors.size(), 1u);
    errors.clear();
    DeleteFileW(bad.c_str());
    // Back to a text frame, or the Starts below would fail on the bad picture again.
    Program().main->PictPathEdit.SetText(L"");
    Program().main->TextRB.SetChecked(true);
    // A Start that finds no timer.
    {
        // Lives only in this block, so that the next Start finds real timers again.
        NoTimersLeft none;
        ui::ScopedCalls<ui::TimerCalls> noTimers(none);
        EXPECT_THROW(Program().main->Flasher.Start(), ui::Error);
    }
    EXPECT_EQ(counts.raised, 0) << "given back when no timer is available";
    // The program ended while flashing.
    Program().main->Flasher.Start();
    EXPECT_EQ(counts.raised, 1);
    app::ShutDown();
    EXPECT_EQ(counts.raised, 0) << "given back when the program ends while flashing";
    // The fixture's own shut-down needs a running program to end.
    app::StartUp(GetModuleHandleW(nullptr));
    // The two Starts that succeed account for two raises at one each. A third means that at least
    // one failing Start had raised the resolution first, so the checks for giving it back had
    // something to test.
    EXPECT_GE(counts.calls, 3);
}

TEST_F(FrameTiming, WithAHighResolutionTimerNothingIsRaised) {
    OlderSystem counts(true);
    ui::ScopedCalls<engine::HoldTimerCalls> olderSystem(counts);
    Program().main->DurationEdit.SetValue(2);
    Program().main->Flasher.Start();
    Program().main->MainTimerTimer();
    Program().main->Flasher.Stop();
    EXPECT_EQ(counts.calls, 0);
}

// Whether the screen shows the last frame's red anywhere in its rectangle now.
bool FrameShowing() {
    const auto& rects = Program().main->Flasher.FrameRects();
    // With no rectangle there is no frame to look for, and rects[0] below would be out of bounds.
    if (rects.empty()) return false;
    const engine::Rect& r = rects[0];
    ui::WindowDC screen(nullptr);
    // Every fourth pixel each way is enough for a filled background and spares many slow GetPixel
    // calls. One hit decides, so text drawn over part of the red does no harm.
    for (int y = r.top; y < r.bottom; y += 4)
        for (int x = r.left; x < r.right; x += 4)
            if (GetPixel(screen.Get(), x, y) == kRed) return true;
    return false;
}

// A clock of its own that, at each reading, looks at the screen where the frame is: what each
// stamp of the hold saw. A reading is 0.1 ms on from the last, so the log tells them apart.
class WatchingClock : public engine::FrameClock {
public:
    std::int64_t Now() override {
        now_ += 100;
        // Stored under the value being returned, so a stamp from the log leads straight to what
        // the screen showed when it was taken.
        seen[now_] = FrameShowing();
        return now_;
    }
    std::int64_t Frequency() override { return 1'000'000; }
    // Nothing really waits: the clock jumps to the asked moment, and a moment already past does
    // not turn it back.
    void WaitUntil(std::int64_t when) override { now_ = std::max(now_, when); }

    std::map<std::int64_t, bool> seen;

private:
    std::int64_t now_ = 0;
};

TEST_F(FrameTiming, OffAComposedDisplayTheHoldRunsFromTheFrameOnTheScreenToTheScreenPutBack) {
    // Our own window beneath the frame: what a frame window covered is back only once that
    // window has painted it again.
    Program().main->Show();
    RECT mine{};
    GetWindowRect(Program().main->Handle(), &mine);
    // Centres the window: on a screen 1024 wide, a window 600 wide goes to x = 212. SWP_NOSIZE
    // makes the two zeros after the position ignored.
    SetWindowPos(Program().main->Handle(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - (mine.right - mine.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (mine.bottom - mine.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    WatchingClock clock;
    flasherCalls_.clock = &clock;
    Program().main->Flasher.SetTimingLog(log_);
    Program().main->DurationEdit.SetValue(5);
    for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        UseMethod(method);
        Program().main->Flasher.Start();
        Program().main->MainTimerTimer();
        Program().main->Flasher.Stop();
    }
    const auto lines = LogLines();
    // The header and one frame for each of the two methods.
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i][1]);
        ASSERT_EQ(lines[i].size(), 17u);
        // The log gives milliseconds, and this clock counts microseconds, so times 1000 gives the
        // key into seen. Rounding matters: a decimal such as 1.3 is not exact in binary, and
        // cutting off the fraction could miss the key by one.
        const auto up = std::llround(std::stod(lines[i][4]) * 1000);
        const auto down = std::llround(std::stod(lines[i][5]) * 1000);
        // Must stay ahead of the lookups: operator[] on a map adds a missing key with the value
        // false, so a stamp that was never a reading would pass the check on down.
        ASSERT_TRUE(clock.seen.count(up) && clock.seen.count(down)) << "stamps are readings of the clock";
        EXPECT_TRUE(clock.seen[up]) << "the frame on the screen when the hold starts";
        EXPECT_FALSE(clock.seen[down]) << "the screen put back when it ends";
    }
}

// A composed display of the given rate with a clock of its own: the time passes only in the
// hold's waits, and at every refresh it presents what the real screen shows in the frame's
// rectangle.
class FakeCompositor : public engine::Compositor, public engine::FrameClock {
public:
    // The period is cut to whole ticks: 166,666 at 60 Hz and 69,444 at 144 Hz. Time counted in
    // refreshes therefore runs a hair short of the exact rate.
    explicit FakeCompositor(double hz) : period_(static_cast<std::int64_t>(kFrequency / hz)), hz_(hz) {}
    static constexpr std::int64_t kFrequency = 10'000'000;

    bool Composed() override { return true; }
    double RefreshPeriodMs() override { return 1000.0 / hz_; }
    void Flush() override {
        // Under Wine what was drawn reaches the X display a little later: this present shows it.
        const auto& rects = Program().main->Flasher.FrameRects();
        if (!rects.empty()) {
            ui::WindowDC screen(nullptr);
            engine::AwaitDisplay(screen.Get(), {rects[0].left, rects[0].top}, engine::DisplayChange::Shown);
        }
        // Goes to the next refresh strictly after now, even when now is itself on a refresh. As
        // the target is the very next one, WaitUntil records exactly one present.
        WaitUntil((now_ / period_ + 1) * period_);
    }
    bool LastPresent(Present& p) override {
        // The division picks the latest refresh at or before now: at 60 Hz, a clock at 400,000
        // gives refresh 2 with its vblank at 333,332.
        p.refresh = static_cast<std::uint64_t>(now_ / period_);
        p.vblank = static_cast<std::int64_t>(p.refresh) * period_;
        p.period = period_;
        return true;
    }
    std::int64_t Now() override { return now_; }
    std::int64_t Frequency() override { return kFrequency; }
    void WaitUntil(std::int64_t when) override {
        // Stops at each refresh on the way, so none is skipped in a long wait. From 1 to 350,000
        // at 60 Hz it records presents at 166,666 and 333,332, then ends at 350,000. A refresh
        // falling exactly on the asked moment counts.
        for (std::int64_t next = (now_ / period_ + 1) * period_; next <= when; next += period_) {
            // The clock is moved before the screen is looked at, so the two agree on which refresh
            // this is.
            now_ = next;
            presents.push_back(FrameShowing());
        }
        now_ = std::max(now_, when);
    }

    std::vector<bool> presents;  // whether each present showed the frame

private:
    std::int64_t now_ = 1;
    std::int64_t period_;
    double hz_;
};

TEST_F(FrameTiming, OnAComposedDisplayAFrameIsPresentedForExactlyItsWholeRefreshesThenTakenAway) {
    for (double hz : {60.0, 144.0}) {
        for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
            FakeCompositor display(hz);
            // One object serves as both compositor and clock, so the refreshes and the hold's
            // waits share a single time.
            flasherCalls_.compositor = &display;
            flasherCalls_.clock = &display;
            Program().main->Flasher.SetTimingLog(log_);  // closes the one before
            // Deleted after the previous log is closed and before Start, so each pass reads only
            // its own lines and not those of the passes before it.
            DeleteFileW(log_.c_str());
            UseMethod(method);
            Program().main->Flasher.Start();
            std::vector<int> expected;
            for (int ms : {1, 5, 17, 40, 250}) {
                SCOPED_TRACE(testing::Message() << ms << " ms at " << hz << " Hz, "
                                                << (method == FrameMethod::Overlay ? "window" : "screen copy"));
                Program().main->DurationEdit.SetValue(ms);
                // Leaves only the presents of the coming tick to be counted.
                display.presents.clear();
                Program().main->MainTimerTimer();
                // The expected count comes from the program's own rule: at 60 Hz, 40 ms gives 2
                // refreshes and 250 ms gives 15. A time shorter than a refresh still gets one.
                const int n = engine::RefreshCount(ms, 1000.0 / hz);
                expected.push_back(n);
                // Presents: the frame in n of them in a row, the last one (before the tick
                // returned) without it.
                ASSERT_FALSE(display.presents.empty());
                EXPECT_FALSE(display.presents.back()) << "taken away and that presented";
                int shown = 0, runs = 0;
                for (size_t i = 0; i < display.presents.size(); ++i) {
                    shown += display.presents[i];
                    // Counts where a run begins: shown now and not in the present before. Shown,
                    // shown, gone is one run; shown, gone, shown is two, which would mean a
                    // flicker.
                    runs += display.presents[i] && (i == 0 || !display.presents[i - 1]);
                }
                EXPECT_EQ(shown, n) << "whole refreshes, never none";
                EXPECT_EQ(runs, 1);
                EXPECT_TRUE(display.presents[0]) << "seen from the present after the drawing";
            }
            Program().main->Flasher.Stop();
            const auto lines = LogLines();
            ASSERT_EQ(lines.size(), expected.size() + 1);
            for (size_t i = 0; i < expected.size(); ++i) {
                ASSERT_EQ(lines[i + 1].size(), 17u);
                EXPECT_EQ(lines[i + 1][7], std::to_string(expected[i])) << "the log's refreshes";
                // The tolerance takes up the cut period: 15 refreshes of 166,666 ticks are 249.999
                // ms, against 250 by the exact rate.
                EXPECT_NEAR(std::stod(lines[i + 1][6]), expected[i] * 1000.0 / hz, 0.01)
                    << "achieved: whole refreshes on the compositor's clock";
            }
        }
    }
}

TEST_F(FrameTiming, TheLogHasAHeaderAndALinePerFrameAppendedOverStarts) {
    Program().main->Flasher.SetTimingLog(log_);
    Program().main->DurationEdit.SetValue(3);
    UseMethod(FrameMethod::ScreenCopy);
    Program().main->Flasher.Start();
    Program().main->MainTimerTimer();
    Program().main->MainTimerTimer();
    Program().main->Flasher.Stop();
    UseMethod(FrameMethod::Overlay);
    Program().main->DurationEdit.SetValue(4);
    Program().main->Flasher.Start();
    Program().main->MainTimerTimer();
    Program().main->Flasher.Stop();
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"frame", "method", "monitors", "asked_ms", "up_ms", "down_ms",
                                                  "achieved_ms", "refreshes", "picture_wait_ms", "flash_wait_ms",
                                                  "mask_asked_ms", "mask_up_ms", "mask_down_ms", "mask_achieved_ms",
                                                  "mask_refreshes", "before_up_ms", "before_down_ms"}));
    const char* methods[] = {"screen", "screen", "window"};
    const char* asked[] = {"3", "3", "4"};
    double lastDown = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& f = lines[i + 1];
        ASSERT_EQ(f.size(), 17u);
        // The frame number runs on over Stop and Start, so the first frame of the second Start is
        // 3.
        EXPECT_EQ(f[0], std::to_string(i + 1)) << "numbered over the run";
        EXPECT_EQ(f[1], methods[i]);
        EXPECT_EQ(f[2], "1");
        EXPECT_EQ(f[3], asked[i]);
        const double up = std::stod(f[4]), down = std::stod(f[5]);
        EXPECT_LT(up, down);
        // lastDown carries over from the row before, also across the second Start, so this proves
        // that frames do not overlap and that both runs are stamped by one counter.
        EXPECT_GT(up, lastDown) << "in order on the counter";
        // Three written values meet here, and the tolerance allows each a rounding of 0.0005.
        EXPECT_NEAR(std::stod(f[6]), down - up, 0.0015);
        EXPECT_EQ(f[7], "") << "no refreshes where the display is not composed";
        EXPECT_EQ(f[8], "") << "no picture waited for";
        EXPECT_EQ(f[9], "") << "no flash held back";
        EXPECT_EQ(f[10], "") << "no mask";
        lastDown = down;
    }
}

TEST_F(FrameTiming, ALogThatCannotBeOpenedIsReportedOnceAndFlashingGoesOn) {
    // The folder in this path does not exist, so the file cannot be created.
    const std::wstring nowhere = log_ + L".missing\\frames.csv";
    Program().main->Flasher.SetTimingLog(nowhere);
    Program().main->DurationEdit.SetValue(2);
    std::vector<int> holds;
    // Stands in for the hold: it notes the time asked for and returns at once, so the size of
    // holds is the number of frames shown.
    flasherCalls_.hold = [&](int ms) { holds.push_back(ms); };
    Click();
    EXPECT_TRUE(Program().main->Flasher.Running());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"Invalid filename: файл журнала кадров «frames.csv» в папке " + log_ +
                             L".missing\\. Кадры показываются без журнала; укажите в ключе /timinglog= файл, который "
                             L"можно записывать.");
    Program().main->MainTimerTimer();
    // Each click switches between running and stopped: this one stops and the next starts again.
    // The second Start meets the same bad path and must not report it again.
    Click();
    Click();
    Program().main->MainTimerTimer();
    EXPECT_EQ(holds.size(), 2u) << "frames as usual";
    EXPECT_EQ(errors.size(), 1u) << "once";
    // The failed attempt leaves no file behind.
    EXPECT_EQ(GetFileAttributesW(nowhere.c_str()), INVALID_FILE_ATTRIBUTES);
    errors.clear();
}

TEST_F(FrameTiming, AfterEachTickTheTimerIsSetForTheNextSlotAndAQuietTickDrawsNothing) {
    Program().main->DurationEdit.SetValue(2);
    std::vector<int> holds;
    flasherCalls_.hold = [&](int ms) { holds.push_back(ms); };
    Program().main->Flasher.Start();
    // The quiet tick shows no frame but still sets the timer again, which the checks below read.
    Program().main->Flasher.Tick(false);
    EXPECT_TRUE(holds.empty());
    EXPECT_TRUE(Program().main->MainTimer.Enabled());
    // The time left is counted from Start and not from this tick, so a little of the interval has
    // already gone. The lower bound allows almost a second for a slow machine.
    EXPECT_LE(Program().main->MainTimer.Interval(), 9999u) << "the first slot, one interval after Start";
    EXPECT_GT(Program().main->MainTimer.Interval(), 9000u);
    Program().main->Flasher.Tick();
    EXPECT_EQ(holds.size(), 1u);
    Program().main->Flasher.Stop();
    EXPECT_FALSE(Program().main->MainTimer.Enabled());
}

TEST_F(FrameTiming, TheOptionsWindowTellsWhatAFrameReallyLasts) {
    FakeCompositor display(60);
    const ui::Label& line = Program().options->FrameDurationLabel;
    flasherCalls_.compositor = &display;
    Program().main->DurationEdit.SetValue(40);
    Program().main->DurationEditChange();
    // 40 ms is 2.4 refreshes at 60 Hz, so 2 are shown, 33.3 ms in all, written as 33. The Russian
    // noun changes its ending with the number, so 2 here and 15 below test two different forms.
    EXPECT_EQ(line.Text(), L"При 60 Гц: 33 мс — 2 обновления экрана");
    SetWindowTextW(Program().main->DurationEdit.Handle(), L"250");  // as typed: the box's change event
    Pump();
    EXPECT_EQ(line.Text(), L"При 60 Гц: 250 мс — 15 обновлений экрана");
    flasherCalls_.compositor = nullptr;
    // The duration has not changed, only the display, so no change event comes and the handler is
    // called by hand to work out the text again.
    Program().main->DurationEditChange();
    EXPECT_EQ(line.Text(), L"Кадр на экране: 250 мс") << "Wine composes nothing";
}

}  // namespace
