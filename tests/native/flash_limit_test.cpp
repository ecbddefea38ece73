// Which frames are flashes that may harm a photosensitive viewer, and when they may come.
#include "core/engine/FlashLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using engine::FlashGrid;
using engine::ViewField;

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{255, 0, 0};

bool Flashes(Rgb a, Rgb b) { return engine::IsFlashingChange(a.r, a.g, a.b, b.r, b.g, b.b); }

// The grey whose relative luminance is nearest to l.
std::uint8_t GreyAt(double l) {
    int best = 0;
    for (int v = 0; v < 256; ++v) {
        const auto c = static_cast<std::uint8_t>(v);
        if (std::abs(engine::RelativeLuminance(c, c, c) - l) <
            std::abs(engine::RelativeLuminance(best, best, best) - l))
            best = v;
    }
    return static_cast<std::uint8_t>(best);
}

TEST(FlashLimit, RelativeLuminanceIsTheGuidelinesOne) {
    EXPECT_DOUBLE_EQ(engine::RelativeLuminance(0, 0, 0), 0.0);
    EXPECT_NEAR(engine::RelativeLuminance(255, 255, 255), 1.0, 1e-12);
    EXPECT_NEAR(engine::RelativeLuminance(255, 0, 0), 0.2126, 1e-12);
    EXPECT_NEAR(engine::RelativeLuminance(0, 255, 0), 0.7152, 1e-12);
    EXPECT_NEAR(engine::RelativeLuminance(128, 128, 128), 0.2158605, 1e-6);
}

TEST(FlashLimit, ChangesThatFlash) {
    const std::uint8_t g20 = GreyAt(0.20);
    // Two greys a tenth apart in luminance: one just over, one just under.
    std::uint8_t over = g20, under = g20;
    while (engine::RelativeLuminance(over, over, over) - engine::RelativeLuminance(g20, g20, g20) < 0.10) ++over;
    under = static_cast<std::uint8_t>(over - 1);
    const std::uint8_t g85 = GreyAt(0.85);
    const struct {
        const char* what;
        Rgb a, b;
        bool flashes;
    } cases[] = {
        {"white on black", kBlack, kWhite, true},
        {"black on white", kWhite, kBlack, true},
        {"a grey step just over a tenth", {g20, g20, g20}, {over, over, over}, true},
        {"a grey step just under a tenth", {g20, g20, g20}, {under, under, under}, false},
        {"dark on dark", {10, 10, 10}, {40, 40, 40}, false},
        {"both states bright (the darker above 0.80)", {g85, g85, g85}, kWhite, false},
        {"nothing changes", kWhite, kWhite, false},
        {"saturated red on black", kBlack, kRed, true},
        {"saturated red on white", kWhite, kRed, true},
        // Red on a grey of its own luminance: no general flash, a red one all the same.
        {"saturated red on a grey as bright", {GreyAt(0.2126), GreyAt(0.2126), GreyAt(0.2126)}, kRed, true},
        {"a dull red on its grey is not saturated", {118, 118, 118}, {150, 110, 110}, false},
        {"two saturated reds of one chromaticity", {200, 0, 0}, kRed, false},
        {"saturated red on a near red", {255, 40, 40}, kRed, false},
    };
    for (const auto& c : cases) EXPECT_EQ(Flashes(c.a, c.b), c.flashes) << c.what;
}

TEST(FlashLimit, TheFieldFollowsThePhysicalSizeElseTheDensity) {
    const struct {
        const char* what;
        int wpx, hpx, wmm, hmm, dpi;
        ViewField field;
    } cases[] = {
        {"the guidelines' 15-inch 1024 x 768", 1024, 768, 305, 229, 96, {341, 256}},
        {"a 24-inch 1920 x 1200 (94 ppi)", 1920, 1200, 518, 324, 96, {377, 282}},
        {"a 14-inch 2880 x 1800 laptop at 200 %", 2880, 1800, 302, 189, 192, {969, 726}},
        {"no size reported: 96 dpi", 1280, 1024, 0, 0, 96, {384, 288}},
        {"no size reported: 144 dpi", 2560, 1440, 0, 0, 144, {576, 432}},
        {"a size no screen has", 1920, 1080, 1, 1, 120, {480, 360}},
        {"nothing reported at all", 800, 600, 0, 0, 0, {384, 288}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::TenDegreeField(c.wpx, c.hpx, c.wmm, c.hmm, c.dpi), c.field) << c.what;
}

// A frame of `frame` (x, y, w, h) within a `width` x `height` rectangle, one colour over another.
struct Scene {
    int width, height;
    Rgb beneath;
    Rgb colour;
    int fx, fy, fw, fh;  // the frame's part of the rectangle; the rest is the same on both
};

bool SceneFlashes(const Scene& s, const ViewField& field) {
    const FlashGrid grid = engine::GridFor(s.width, s.height, field);
    const int cols = grid.Columns(), rows = grid.Rows();
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(cols) * 4;
    std::vector<std::uint8_t> before(stride * rows), after(stride * rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int x = grid.X(c), y = grid.Y(r);
            const bool in = x >= s.fx && x < s.fx + s.fw && y >= s.fy && y < s.fy + s.fh;
            const Rgb b = s.beneath, a = in ? s.colour : s.beneath;
            std::uint8_t* pb = &before[r * stride + c * 4];
            std::uint8_t* pa = &after[r * stride + c * 4];
            pb[0] = b.b, pb[1] = b.g, pb[2] = b.r, pb[3] = 0;
            pa[0] = a.b, pa[1] = a.g, pa[2] = a.r, pa[3] = 0;
        }
    return engine::IsFlash(grid, field, before.data(), after.data(), stride);
}

TEST(FlashLimit, AFrameFlashesWhereItCoversAQuarterOfAField) {
    const ViewField field{384, 288};  // 96 dpi; a quarter is 27,648 pixels
    const Rgb grey{128, 128, 128};
    const struct {
        const char* what;
        Scene scene;
        bool flash;
    } cases[] = {
        {"white over the whole 1280 x 1024 screen", {1280, 1024, kBlack, kWhite, 0, 0, 1280, 1024}, true},
        {"saturated red over the whole screen", {1280, 1024, kBlack, kRed, 0, 0, 1280, 1024}, true},
        {"white, 200 x 150 (30,000 pixels)", {1280, 1024, kBlack, kWhite, 300, 300, 200, 150}, true},
        {"white, 150 x 150 (22,500 pixels)", {1280, 1024, kBlack, kWhite, 300, 300, 150, 150}, false},
        {"a 40 x 30 picture", {40, 30, kBlack, kWhite, 0, 0, 40, 30}, false},
        {"a band across the screen, 1280 x 80", {1280, 80, kBlack, kWhite, 0, 0, 1280, 80}, true},
        {"a line of text across the screen, 1280 x 40", {1280, 40, kBlack, kWhite, 0, 0, 1280, 40}, false},
        {"a thin line across, 1280 x 16", {1280, 16, kBlack, kWhite, 0, 0, 1280, 16}, false},
        {"dark on dark over the whole screen", {1280, 1024, {10, 10, 10}, {40, 40, 40}, 0, 0, 1280, 1024}, false},
        {"a grey step under a tenth, whole screen", {1280, 1024, grey, {140, 140, 140}, 0, 0, 1280, 1024}, false},
        // A frame made see-through at 50 %: the mixed pixels are what the screen shows.
        {"white at 50 % over black, whole screen", {1280, 1024, kBlack, {128, 128, 128}, 0, 0, 1280, 1024}, true},
        {"white at 10 % over black, whole screen", {1280, 1024, kBlack, {26, 26, 26}, 0, 0, 1280, 1024}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneFlashes(c.scene, field), c.flash) << c.what;
}

TEST(FlashLimit, AFrameSmallerThanAQuarterIsNeverSampled) {
    const ViewField field{384, 288};
    EXPECT_FALSE(engine::CanCoverQuarter(40, 30, field));
    EXPECT_FALSE(engine::CanCoverQuarter(1280, 21, field));  // 384 x 21 of it fits a field
    EXPECT_TRUE(engine::CanCoverQuarter(1280, 73, field));
    EXPECT_FALSE(engine::CanCoverQuarter(0, 1000, field));
}

TEST(FlashLimit, EachMonitorCountsOnItsOwnField) {
    // One 300 x 200 white frame (60,000 pixels): a flash on a 96-dpi monitor, none on a
    // 288-dpi one whose field is nine times as many pixels.
    const Scene s{300, 200, kBlack, kWhite, 0, 0, 300, 200};
    EXPECT_TRUE(SceneFlashes(s, engine::TenDegreeField(1920, 1080, 0, 0, 96)));
    EXPECT_FALSE(SceneFlashes(s, engine::TenDegreeField(3840, 2160, 0, 0, 288)));
}

// The rule of three over series of flash starts, in milliseconds: each is asked for at its slot,
// or once the one before has started if that is later (a clock runs on), and starts when allowed.
std::vector<std::int64_t> Starts(const std::vector<std::int64_t>& asked, std::int64_t window) {
    engine::FlashRhythm rhythm(window);
    std::vector<std::int64_t> starts;
    for (std::int64_t t : asked) {
        const std::int64_t at = rhythm.AllowedAt(starts.empty() ? t : std::max(t, starts.back()));
        rhythm.Flashed(at);
        starts.push_back(at);
    }
    return starts;
}

TEST(FlashLimit, NoMoreThanThreeFlashesStartInAnyOneSecond) {
    const struct {
        const char* what;
        std::vector<std::int64_t> asked;
        std::vector<std::int64_t> starts;
    } cases[] = {
        {"every 300 ms: the fourth waits", {0, 300, 600, 900, 1200}, {0, 300, 600, 1000, 1300}},
        {"every 333 ms: the fourth waits a millisecond", {0, 333, 666, 999}, {0, 333, 666, 1000}},
        {"every 334 ms: none waits", {0, 334, 668, 1002, 1336}, {0, 334, 668, 1002, 1336}},
        {"a burst after a pause", {0, 5000, 5010, 5020, 5030, 5040}, {0, 5000, 5010, 5020, 6000, 6010}},
        {"one a second", {0, 1000, 2000, 3000}, {0, 1000, 2000, 3000}},
    };
    for (const auto& c : cases) {
        const auto starts = Starts(c.asked, 1000);
        EXPECT_EQ(starts, c.starts) << c.what;
        for (std::size_t i = 3; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 3], 1000) << c.what;
    }
}

TEST(FlashLimit, AMarginKeepsTheFourthClearOfTheSecond) {
    EXPECT_EQ(Starts({0, 300, 600, 900}, 1025).back(), 1025);
    EXPECT_EQ(Starts({0, 334, 668, 1002}, 1025).back(), 1025);
}

TEST(FlashLimit, FlashingOffForgetsTheFlashesBefore) {
    engine::FlashRhythm rhythm(1000);
    for (std::int64_t t : {0, 100, 200}) rhythm.Flashed(t);
    EXPECT_EQ(rhythm.AllowedAt(300), 1000);
    rhythm.Reset();
    EXPECT_EQ(rhythm.AllowedAt(300), 300);
    // Another clock, that starts again below the last flash, counts from nothing too.
    for (std::int64_t t : {5000, 5100, 5200}) rhythm.Flashed(t);
    EXPECT_EQ(rhythm.AllowedAt(10), 10);
    rhythm.Flashed(10);
    EXPECT_EQ(rhythm.AllowedAt(20), 20);
}

}  // namespace
