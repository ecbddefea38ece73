// What Start finds out about the display and the timers on the system it runs on: the
// compositor's own report, and the hold's way of waiting measured rather than assumed.
#include "engine/Flasher.h"
#include "engine/FrameClock.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
