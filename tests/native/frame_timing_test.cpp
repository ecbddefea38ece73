// The arithmetic of a frame's time: whole refreshes, the interval's schedule, the latency
// estimates, the options window's line and the timing log's lines.
#include "core/engine/FrameTiming.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::IntervalSchedule;
using Verdict = engine::IntervalSchedule::Verdict;

TEST(RefreshCount, NeverNoneAndTheNearestWholeCountAtEveryCommonRate) {
    for (double hz : {50.0, 59.94, 60.0, 75.0, 120.0, 144.0, 240.0}) {
        const double period = 1000.0 / hz;
        for (int ms = 1; ms <= 250; ++ms) {
            SCOPED_TRACE(testing::Message() << ms << " ms at " << hz << " Hz");
            const int n = engine::RefreshCount(ms, period);
            ASSERT_GE(n, 1);
            // No other count of at least one refresh comes nearer the asked duration.
            for (int other : {n - 1, n + 1})
                if (other >= 1) EXPECT_LE(std::abs(n * period - ms), std::abs(other * period - ms) + 1e-9);
        }
    }
}

TEST(RefreshCount, KnownCases) {
    const struct {
        double ms, hz;
        int n;
    } cases[] = {
        {1, 60, 1},   {5, 60, 1},    {8, 60, 0 + 1}, {9, 60, 1},   {17, 60, 1},  {25, 60, 2},  {33, 60, 2},
        {40, 60, 2},  {50, 60, 3},   {250, 60, 15},  {1, 240, 1},  {5, 144, 1},  {17, 144, 2}, {50, 144, 7},
        {250, 144, 36}, {20, 50, 1}, {30, 50, 2},    {250, 50, 12}, {250, 75, 19}, {250, 120, 30}, {250, 240, 60},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::RefreshCount(c.ms, 1000.0 / c.hz), c.n) << c.ms << " ms at " << c.hz;
    EXPECT_EQ(engine::RefreshCount(10, 0), 1) << "a period unknown";
}

// A run of ticks against the schedule (interval 300, Start at 0): each tick's arrival and what
// the tick cost; the frames that start and the ticks the timer is asked for.
struct Beats {
    std::vector<long long> starts;  // frames' starts
    long long skipped = 0;
};
Beats Simulate(const std::vector<std::pair<long long, long long>>& lateAndCost, long long interval = 300) {
    IntervalSchedule s;
    s.Begin(0, interval);
    Beats run;
    long long now = 0;
    long long due = s.Delay(0);
    for (const auto& [late, cost] : lateAndCost) {
        now = std::max(now, now + due + late);  // the timer comes `late` after it was asked
        const auto beat = s.Arrive(now);
        if (beat.verdict == Verdict::Frame) {
            run.starts.push_back(beat.start);
            now = beat.start + cost;
        }
        due = s.Delay(now);
    }
    run.skipped = s.Skipped();
    return run;
}

TEST(IntervalScheduleTest, FramesStartOnTheirSlotsWhateverEachTickCost) {
    // Ticks that come on time or a little late, each costing up to most of the interval.
    Beats run = Simulate({{0, 10}, {3, 250}, {1, 40}, {0, 290}, {2, 5}});
    EXPECT_EQ(run.starts, (std::vector<long long>{300, 603, 901, 1200, 1502}));
    EXPECT_EQ(run.skipped, 0);
}

TEST(IntervalScheduleTest, ATickThatOverrunsSkipsABeatAndNeverBursts) {
    const struct {
        const char* name;
        std::vector<std::pair<long long, long long>> ticks;
        std::vector<long long> starts;
        long long skipped;
    } cases[] = {
        // An error box held the second frame's tick for a second: the slots it covered are skipped.
        {"one long tick", {{0, 10}, {0, 1000}, {0, 10}, {0, 10}}, {300, 600, 1800, 2100}, 3},
        // Overran into the next slot's window: that frame starts late, within its window.
        {"just into the next slot", {{0, 350}, {0, 10}, {0, 10}}, {300, 650, 900}, 0},
        // Past the next slot's window: skipped, the one after on time.
        {"past the next window", {{0, 390}, {0, 10}}, {300, 900}, 1},
        // The timer itself came late by a busy machine.
        {"a late timer", {{0, 10}, {200, 10}, {0, 10}}, {300, 900}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Beats run = Simulate(c.ticks);
        EXPECT_EQ(run.starts, c.starts);
        EXPECT_EQ(run.skipped, c.skipped);
        for (size_t i = 1; i < run.starts.size(); ++i) {
            EXPECT_GE(run.starts[i] - run.starts[i - 1], 300 * 3 / 4) << "no burst";
            const long long off = run.starts[i] % 300;
            EXPECT_TRUE(off <= 75) << "within a quarter interval of its slot: " << run.starts[i];
        }
    }
}

TEST(IntervalScheduleTest, AnEarlyTickWaitsForItsSlotAndACallersOwnTickChangesNothing) {
    IntervalSchedule s;
    s.Begin(1000, 300);
    auto unplanned = s.Arrive(1010);
    EXPECT_EQ(unplanned.verdict, Verdict::Unplanned);
    EXPECT_EQ(s.Delay(1020), 280) << "the plan is as it was";
    auto early = s.Arrive(1290);
    EXPECT_EQ(early.verdict, Verdict::Frame);
    EXPECT_EQ(early.start, 1300);
    EXPECT_EQ(s.Delay(1310, 4), 286) << "asked early by the timer's measured lateness";
}

TEST(IntervalScheduleTest, ANewIntervalCountsFromTheLastFrame) {
    IntervalSchedule s;
    s.Begin(0, 300);
    ASSERT_EQ(s.Arrive(300).start, 300);
    s.SetInterval(1000);
    EXPECT_EQ(s.Delay(320), 980);
    EXPECT_EQ(s.Arrive(1300).start, 1300);
}

TEST(RecentSamplesTest, TypicalAndHighIgnoreAStrayValueAndForgetOldOnes) {
    engine::RecentSamples r(5);
    EXPECT_EQ(r.Median(), 0);
    for (long long v : {10, 12, 11, 500, 13}) r.Add(v);
    EXPECT_EQ(r.Median(), 12);
    EXPECT_EQ(r.High(), 13);
    for (long long v : {1, 1, 1, 1}) r.Add(v);
    EXPECT_EQ(r.Median(), 1) << "only the last five count";
    EXPECT_EQ(r.High(), 1);
}

TEST(FrameDurationLineTest, WholeRefreshesOrTheDurationItself) {
    EXPECT_EQ(engine::FrameDurationLine(40, true, 60), L"При 60 Гц: 33 мс — 2 обновления экрана");
    EXPECT_EQ(engine::FrameDurationLine(1, true, 60), L"При 60 Гц: 17 мс — 1 обновление экрана");
    EXPECT_EQ(engine::FrameDurationLine(250, true, 60), L"При 60 Гц: 250 мс — 15 обновлений экрана");
    EXPECT_EQ(engine::FrameDurationLine(150, true, 144), L"При 144 Гц: 153 мс — 22 обновления экрана");
    EXPECT_EQ(engine::FrameDurationLine(80, true, 144), L"При 144 Гц: 83 мс — 12 обновлений экрана");
    EXPECT_EQ(engine::FrameDurationLine(150, true, 140), L"При 140 Гц: 150 мс — 21 обновление экрана");
    EXPECT_EQ(engine::FrameDurationLine(40, false, 60), L"Кадр на экране: 40 мс");
}

TEST(FrameDurationLineTest, InEnglishOneRefreshOrMany) {
    constexpr auto kEnglish = resources::Language::English;
    EXPECT_EQ(engine::FrameDurationLine(40, true, 60, kEnglish), L"At 60 Hz: 33 ms — 2 screen refreshes");
    EXPECT_EQ(engine::FrameDurationLine(1, true, 60, kEnglish), L"At 60 Hz: 17 ms — 1 screen refresh");
    EXPECT_EQ(engine::FrameDurationLine(150, true, 140, kEnglish), L"At 140 Hz: 150 ms — 21 screen refreshes");
    EXPECT_EQ(engine::FrameDurationLine(40, false, 60, kEnglish), L"Frame on screen: 40 ms");
}

TEST(TimingLogTest, HeaderAndLines) {
    EXPECT_EQ(engine::TimingLogHeader(),
              "frame,method,monitors,asked_ms,up_ms,down_ms,achieved_ms,refreshes,picture_wait_ms,flash_wait_ms,"
              "mask_asked_ms,mask_up_ms,mask_down_ms,mask_achieved_ms,mask_refreshes,before_up_ms,before_down_ms\r\n");
    engine::FrameRecord r{7, false, 1, 5, 1000.25, 1005.5, 0};
    EXPECT_EQ(engine::TimingLogLine(r), "7,screen,1,5,1000.250,1005.500,5.250,,,,,,,,,,\r\n");
    r = {8, true, 2, 40, 10.0, 43.333, 2};
    EXPECT_EQ(engine::TimingLogLine(r), "8,window,2,40,10.000,43.333,33.333,2,,,,,,,,,\r\n");
    // A frame whose picture was not decoded in time says how long it waited for it.
    r = {9, false, 1, 17, 2000.0, 2017.0, 0, 512.25};
    EXPECT_EQ(engine::TimingLogLine(r), "9,screen,1,17,2000.000,2017.000,17.000,,512.250,,,,,,,,\r\n");
    // A flash held back by the rule of three says how long it waited.
    r = {10, true, 1, 17, 3000.0, 3017.0, 0, -1, 116.5};
    EXPECT_EQ(engine::TimingLogLine(r), "10,window,1,17,3000.000,3017.000,17.000,,,116.500,,,,,,,\r\n");
    // A masked frame: the mask's asked time, its up and down times and what it lasted, then the
    // one before the frame when there is one.
    r = {11, false, 1, 5, 4000.0, 4005.0};
    r.maskMs = 50;
    r.maskUpMs = 4005.0;
    r.maskDownMs = 4055.25;
    EXPECT_EQ(engine::TimingLogLine(r), "11,screen,1,5,4000.000,4005.000,5.000,,,,50,4005.000,4055.250,50.250,,,\r\n");
    r.maskBefore = true;
    r.beforeUpMs = 3950.0;
    r.beforeDownMs = 4000.0;
    r.maskRefreshes = 3;
    EXPECT_EQ(engine::TimingLogLine(r),
              "11,screen,1,5,4000.000,4005.000,5.000,,,,50,4005.000,4055.250,50.250,3,3950.000,4000.000\r\n");
}

}  // namespace
