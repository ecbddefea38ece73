// The mask window's rules without Windows: stored numbers brought to choices the window can hold,
// the interval's bound as the frames take it, and the window's two lines in both languages.
#include "core/dialogs/MaskRules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using resources::Language;

struct RepairCase {
    int stored;
    int kind, durationMs, intervalMax;  // what each value's repair makes of the same number
};

TEST(MaskRules, StoredNumbersBecomeWhatTheWindowCanHold) {
    // A kind outside 0..2 is no mask; a duration is clamped into 1..250; a bound is 0 (off) for 0
    // and below, else clamped into 300..9999.
    const RepairCase cases[] = {
        {0, 0, 1, 0},           {1, 1, 1, 300},         {2, 2, 2, 300},
        {3, 0, 3, 300},         {-1, 0, 1, 0},          {50, 0, 50, 300},
        {250, 0, 250, 300},     {251, 0, 250, 300},     {299, 0, 250, 300},
        {300, 0, 250, 300},     {9999, 0, 250, 9999},   {10000, 0, 250, 9999},
        {INT_MIN, 0, 1, 0},     {INT_MAX, 0, 250, 9999},
    };
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(dialogs::StoredMaskKind(c.stored), c.kind);
        EXPECT_EQ(dialogs::StoredMaskMs(c.stored), c.durationMs);
        EXPECT_EQ(dialogs::StoredIntervalMax(c.stored), c.intervalMax);
    }
}

TEST(MaskRules, TheFramesAreToldABoundNeverBelowTheInterval) {
    struct Case {
        int interval, stored, told;
    };
    const Case cases[] = {
        {1000, 0, 0},        // fixed
        {1000, 2000, 2000},  // a spread
        {1000, 1000, 1000},  // a spread of none
        {3000, 2000, 3000},  // the bound below the interval: the interval, fixed in effect
        {9999, 300, 9999},
        {300, 50, 300},      // a stored number out of range, as its repair takes it
        {1000, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " " << c.stored);
        EXPECT_EQ(dialogs::IntervalMaxForFrames(c.interval, c.stored), c.told);
    }
}

TEST(MaskRules, TheMaskLineCountsWholeRefreshesOnAComposedDisplay) {
    EXPECT_EQ(dialogs::MaskDurationLine(50, true, 60, Language::Russian), L"Маска при 60 Гц: 50 мс — 3 обновления экрана");
    EXPECT_EQ(dialogs::MaskDurationLine(1, true, 60, Language::Russian), L"Маска при 60 Гц: 17 мс — 1 обновление экрана");
    EXPECT_EQ(dialogs::MaskDurationLine(100, true, 144, Language::Russian),
              L"Маска при 144 Гц: 97 мс — 14 обновлений экрана");
    EXPECT_EQ(dialogs::MaskDurationLine(17, false, 60, Language::Russian), L"Маска на экране: 17 мс");
    EXPECT_EQ(dialogs::MaskDurationLine(17, true, 0, Language::Russian), L"Маска на экране: 17 мс")
        << "a refresh rate the system does not tell";
    EXPECT_EQ(dialogs::MaskDurationLine(50, true, 60, Language::English), L"Mask at 60 Hz: 50 ms — 3 screen refreshes");
    EXPECT_EQ(dialogs::MaskDurationLine(1, true, 60, Language::English), L"Mask at 60 Hz: 17 ms — 1 screen refresh");
    EXPECT_EQ(dialogs::MaskDurationLine(250, false, 60, Language::English), L"Mask on screen: 250 ms");
}

TEST(MaskRules, TheIntervalLineSaysWhenTheFramesCome) {
    EXPECT_EQ(dialogs::IntervalLine(1000, 0, Language::Russian),
              L"Кадры идут через каждые 1000 мс (интервал главного окна).");
    EXPECT_EQ(dialogs::IntervalLine(1000, 2500, Language::Russian), L"Каждый интервал случайный: от 1000 до 2500 мс.");
    EXPECT_EQ(dialogs::IntervalLine(3000, 2000, Language::Russian),
              L"Граница не больше интервала главного окна: кадры идут через каждые 3000 мс.");
    EXPECT_EQ(dialogs::IntervalLine(3000, 3000, Language::English),
              L"The bound is not above the main window's interval: frames come every 3000 ms.");
    EXPECT_EQ(dialogs::IntervalLine(300, 9999, Language::English), L"Each interval at random: from 300 to 9999 ms.");
    EXPECT_EQ(dialogs::IntervalLine(500, 0, Language::English), L"Frames come every 500 ms (the main window's interval).");
}

}  // namespace
