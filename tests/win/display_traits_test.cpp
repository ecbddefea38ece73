// What Start finds out about the display and the timers on the system it runs on: the
// compositor's own report, and the hold's way of waiting measured rather than assumed; and the
// monitors, read from the system once until the display changes.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"

#include "engine/Flasher.h"
#include "engine/FrameClock.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// A compositor that says whether the desktop is composed, and nothing more.
class ReportingCompositor : public engine::Compositor {
public:
    explicit ReportingCompositor(bool composed) : composed_(composed) {}
    bool Composed() override { return composed_; }
    double RefreshPeriodMs() override { return 0; }
    void Flush() override {}
    bool LastPresent(Present&) override { return false; }

private:
    bool composed_;
};

TEST(DisplayTraits, TheCompositorsReportDecidesTheDisplayWaitsAndTheBands) {
    for (bool composed : {false, true}) {
        ReportingCompositor compositor(composed);
        const engine::DisplayReport report = engine::SystemDisplayReport(compositor);
        EXPECT_EQ(report.composed, composed);
        const engine::DisplayTraits traits = engine::ChooseDisplayTraits(report);
        EXPECT_EQ(traits.queuesDrawing, !composed) << "a composed display is waited on at its presents";
        EXPECT_EQ(traits.copiesInBands, !composed);
    }
}

// The hold's timer and the thread's delay, each woken a few times here: the delay is measured
// only after a late timer, and taken only when it wakes clearly sooner; a session's timer then
// waits the way chosen.
TEST(DisplayTraits, TheHoldWaitsTheWayThatWakesSoonerHere) {
    ReportingCompositor compositor(false);
    for (int round = 0; round < 3; ++round) {
        const engine::DisplayReport report = engine::SystemDisplayReport(compositor);
        SCOPED_TRACE(testing::Message() << "the timer " << report.timerLateMs << " ms late, the delay "
                                        << report.delayLateMs);
        EXPECT_GE(report.timerLateMs, 0) << "a wait never ends before its moment";
        if (report.delayLateMs >= 0) EXPECT_TRUE(engine::DelayWorthMeasuring(report.timerLateMs));
        const engine::DisplayTraits traits = engine::ChooseDisplayTraits(report);
        if (traits.waitByDelay) EXPECT_LT(report.delayLateMs, report.timerLateMs);
        engine::HoldTimer timer(traits.waitByDelay);
        EXPECT_EQ(timer.ThreadDelay(), traits.waitByDelay);
    }
}

class Monitors : public FlashingTest {};

// Every tick draws on the monitors as last read; the main window hearing of a display change,
// and every Start, read them again, so a new size is followed from the next frame.
TEST_F(Monitors, ReadOnceUntilTheDisplayChanges) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    int reads = 0;
    int width = W;
    flasherCalls.monitors = [&](bool every) {
        ++reads;
        EXPECT_FALSE(every);
        return std::vector<engine::Monitor>{{{0, 0, width, H}, 96, true}};
    };
    // A white picture of the screen's size, drawn over the whole monitor.
    const testpict::Bytes white = testpict::MakeBmp(testpict::Pattern(W, H, {0xFFFFFF}), {});
    WriteBytes(dir + L"white.bmp", white.data(), white.size());
    Program().main->PictPathEdit.SetText(dir + L"white.bmp");
    Program().main->PictRB.SetChecked(true);
    Click();
    const int atStart = reads;
    EXPECT_EQ(atStart, 1) << "the picture is decoded at the size the first frame draws it";
    for (int tick = 0; tick < 3; ++tick) Tick();
    EXPECT_EQ(reads, atStart) << "no tick reads them";
    EXPECT_EQ(Program().main->Flasher.FrameRects().at(0), (engine::Rect{0, 0, W, H}));
    width = W / 2;
    Tick();
    EXPECT_EQ(Program().main->Flasher.FrameRects().at(0), (engine::Rect{0, 0, W, H})) << "not told yet";
    DisplayChanged();
    Tick();
    EXPECT_EQ(reads, atStart + 1);
    const engine::Rect half{0, 0, W / 2, H}, onHalf = Program().main->Flasher.FrameRects().at(0);
    EXPECT_EQ(engine::Intersect(onHalf, half), onHalf) << "from the next frame, within the new size";
    EXPECT_NE(onHalf, (engine::Rect{0, 0, W, H}));
    EXPECT_TRUE(CaptureScreen() == before);
    Click();
    width = W;
    Click();
    EXPECT_EQ(reads, atStart + 2) << "read again at Start";
    Tick();
    EXPECT_EQ(Program().main->Flasher.FrameRects().at(0), (engine::Rect{0, 0, W, H}));
}

}  // namespace
