// When a held frame is seen and taken away, and which waits the display and the timers need.
#include "core/engine/DisplayTraits.h"
#include "core/engine/HoldDeadline.h"

#include <gtest/gtest.h>

namespace {

using engine::HoldPlan;

// A counter of 10 MHz, as the system's performance counter commonly runs.
constexpr std::int64_t kHz = 10'000'000;
// One millisecond in ticks, 10,000. Times in these tests are ticks unless a field is named ms.
constexpr std::int64_t kMs = kHz / 1000;

// The deadline is the time seen plus the duration, and removal starts earlier by what it costs: 5
// + 17 = 22 ms, less a quarter, is tick 217,500. The last case passes ten thousand million ticks,
// which needs 64 bits.
TEST(PlanHold, TakenAwayAtTheDeadlineLessWhatRemovalTakes) {
    const struct {
        int ms;
        std::int64_t seen, removal, removeAt;
    } cases[] = {
        {17, 5 * kMs, 0, 22 * kMs},
        {17, 5 * kMs, kMs / 4, 22 * kMs - kMs / 4},  // removal measured at a quarter ms
        {1, 0, 0, kMs},
        {250, 1'000'000 * kMs, 3 * kMs, 1'000'247 * kMs},  // far into a long run
    };
    for (const auto& c : cases) {
        const HoldPlan plan = engine::PlanHold(c.ms, kHz, c.seen, c.removal);
        EXPECT_EQ(plan.up, c.seen) << c.ms;
        EXPECT_EQ(plan.removeAt, c.removeAt) << c.ms;
        EXPECT_EQ(plan.refreshes, 0) << "not composed";
    }
}

TEST(PlanHold, AClockOfAnyFrequencyGivesTheSameMilliseconds) {
    // At 3,579,545 Hz, 17 ms is about 60,852.3 ticks. Rounding to a whole tick shifts the result
    // by less than 0.0003 ms, hence a tolerance instead of equality.
    for (std::int64_t hz : {1'000LL, 3'579'545LL, 10'000'000LL, 1'000'000'000LL}) {
        const HoldPlan plan = engine::PlanHold(17, hz, hz, 0);
        EXPECT_NEAR(static_cast<double>(plan.removeAt - plan.up) * 1000 / hz, 17.0, 1e-3) << hz;
    }
}

// Composed: whole refreshes from the present that showed it; removal begins midway through
// the last, so the next present shows the screen put back.
TEST(PlanComposedHold, WholeRefreshesEndingMidwayThroughTheLast) {
    const struct {
        int ms;
        double hz;
        int refreshes;
    } cases[] = {{1, 60, 1}, {17, 60, 1}, {25, 60, 2}, {50, 60, 3}, {17, 144, 2}, {250, 144, 36}, {250, 50, 12}};
    for (const auto& c : cases) {
        // The cast drops the fraction: 60 Hz gives 166,666 ticks.
        const std::int64_t period = static_cast<std::int64_t>(kHz / c.hz);
        const std::int64_t vblank = 123 * kMs;
        const HoldPlan plan = engine::PlanComposedHold(c.ms, kHz, vblank, period, kMs / 10);
        SCOPED_TRACE(testing::Message() << c.ms << " ms at " << c.hz << " Hz");
        EXPECT_EQ(plan.up, vblank);
        EXPECT_EQ(plan.refreshes, c.refreshes);
        const std::int64_t lastBegins = vblank + (c.refreshes - 1) * period;
        EXPECT_GT(plan.removeAt, lastBegins) << "after the last refresh it is seen in has begun";
        EXPECT_LT(plan.removeAt + kMs / 10, lastBegins + period) << "before the present that would show it again";
        // The middle of the last refresh lies 2n - 1 half periods after the first present. For 25
        // ms at 60 Hz, n is 2, so 3 * 166,666 / 2 = 249,999 ticks, less 1,000 for the removal.
        EXPECT_EQ(plan.removeAt, vblank + (2 * c.refreshes - 1) * period / 2 - kMs / 10);
    }
}

TEST(PlanComposedHold, AnUnknownPeriodStillShowsTheFrameOnce) {
    EXPECT_EQ(engine::PeriodTicks(0, kHz), 0);
    // With a period of 0 the midpoint falls on the present itself, and the count must still be 1,
    // not a division by zero.
    const HoldPlan plan = engine::PlanComposedHold(17, kHz, 7 * kMs, engine::PeriodTicks(0, kHz), 0);
    EXPECT_EQ(plan.refreshes, 1);
    EXPECT_EQ(plan.removeAt, 7 * kMs) << "at once: the compositor's flush is the only wait left";
    // The period is cut down to whole ticks, 166,666, where rounding to nearest would give
    // 166,667.
    EXPECT_EQ(engine::PeriodTicks(1000.0 / 60, kHz), kHz / 60);
}

TEST(RefreshesShown, CountedBetweenPresentsWhenNumberedElseAsPlanned) {
    HoldPlan plan;
    plan.refreshes = 3;
    EXPECT_EQ(engine::RefreshesShown(plan, true, 1000, 1004), 4) << "a present late: what was seen";
    // Without numbered presents the two numbers must be ignored; their difference here would be
    // -1000.
    EXPECT_EQ(engine::RefreshesShown(plan, false, 1000, 0), 3);
}

TEST(SpinMargin, WhatTheTimerWakesLateButNeverBelowNoneNorAboveAMillisecond) {
    EXPECT_EQ(engine::SpinMargin(-5, kHz), 0);
    EXPECT_EQ(engine::SpinMargin(0, kHz), 0);
    EXPECT_EQ(engine::SpinMargin(kMs / 5, kHz), kMs / 5);
    // The upper limit bounds the time spent spinning: a timer 15 ms late gets a margin of 1 ms.
    EXPECT_EQ(engine::SpinMargin(15 * kMs, kHz), kMs) << "a timer on a coarse tick: the rest is spun no more";
}

// The traits Start chooses from what it found: each capability reported alone and together.
TEST(ChooseDisplayTraits, EachCapabilityAsFound) {
    const struct {
        const char* what;
        // Holds whether the display is composed, then how late the timer and the delay wake, in
        // milliseconds; -1 means the delay was not measured. Queuing and copying in bands follow
        // the first value alone and are wanted only when not composed.
        engine::DisplayReport report;
        // The delay must beat the timer by a clear margin: against a timer 0.45 ms late, 0.1 is
        // enough and 0.2 is not. An unmeasured -1 must not pass for an early wake.
        bool queues, bands, delay;
    } cases[] = {
        {"composed, a timer on time", {true, 0.05, -1}, false, false, false},
        {"not composed, a timer on time", {false, 0.05, -1}, true, true, false},
        {"a timer a ms late, a delay on time", {false, 0.9, 0.12}, true, true, true},
        {"composed, a timer a ms late, a delay on time", {true, 0.9, 0.12}, false, false, true},
        {"a timer a ms late, no delay measured", {false, 0.9, -1}, true, true, false},
        {"a timer a ms late, a delay as late", {true, 0.9, 0.8}, false, false, false},
        {"a timer on a raised tick, a delay on the system's tick", {true, 1.0, 14.6}, false, false, false},
        {"a timer just late, a delay barely sooner", {true, 0.45, 0.2}, false, false, false},
        {"a timer just late, a delay clearly sooner", {true, 0.45, 0.1}, false, false, true},
    };
    for (const auto& c : cases) {
        const engine::DisplayTraits t = engine::ChooseDisplayTraits(c.report);
        EXPECT_EQ(t.queuesDrawing, c.queues) << c.what;
        EXPECT_EQ(t.copiesInBands, c.bands) << c.what;
        EXPECT_EQ(t.waitByDelay, c.delay) << c.what;
    }
}

TEST(ChooseDisplayTraits, TheDelayIsMeasuredOnlyAfterALateTimer) {
    EXPECT_FALSE(engine::DelayWorthMeasuring(0.0));
    // The limit lies somewhere between 0.2 and 0.4 ms; these values do not fix it more closely.
    EXPECT_FALSE(engine::DelayWorthMeasuring(0.2));
    EXPECT_TRUE(engine::DelayWorthMeasuring(0.4));
    EXPECT_TRUE(engine::DelayWorthMeasuring(0.9));
}

}  // namespace
