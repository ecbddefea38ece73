#include "core/ui/Scaling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

using namespace ui;

constexpr int kSettings[] = {96, 120, 144, 192, 240};

TEST(Scaling, DesignLengthsScaleByDpiOver96RoundingHalvesAwayFromZero) {
    const struct {
        int design, dpi, scaled;
    } cases[] = {
        {11, 96, 11},   {11, 120, 14},  {11, 144, 17},  {11, 192, 22},  {11, 240, 28},  {-11, 144, -17},
        {-11, 240, -28}, {430, 144, 645}, {330, 192, 660}, {305, 120, 381}, {0, 240, 0}, {1, 120, 1},
        {2, 120, 3},    {16, 120, 20},  {16, 144, 24},  {16, 240, 40},  {5, 72, 4},     {7, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.design << " at " << c.dpi);
        EXPECT_EQ(ScaleToDpi(c.design, c.dpi), c.scaled);
    }
}

// Every length is scaled by the one rounding the font sizes use (the system's MulDiv's): the two
// agree wherever the result fits, and a length beyond int keeps the nearest one instead of -1.
TEST(Scaling, LengthsRoundAsFontSizesDoAndStayWithinInt) {
    for (int base : {72, 96, 144})
        for (int dpi : {48, 72, 96, 120, 144, 192, 240})
            for (int value = -1000; value <= 1000; ++value)
                ASSERT_EQ(ScaleToDpi(value, dpi, base), MulDivRound(value, dpi, base)) << value << " at " << dpi << "/" << base;
    const int kMax = INT32_MAX, kMin = INT32_MIN;
    const struct {
        int value, dpi, base, scaled;
    } cases[] = {
        {65, 96, 144, 43}, {kMax, 192, 96, kMax}, {kMin, 192, 96, kMin}, {kMax, 48, 96, 1073741824},
        {kMin, 96, 96, kMin}, {9, 120, 0, 9}, {9, -5, 96, 9},
    };
    for (const auto& c : cases) EXPECT_EQ(ScaleToDpi(c.value, c.dpi, c.base), c.scaled) << c.value << " at " << c.dpi << "/" << c.base;
    EXPECT_EQ(MulDivRound(kMax, 192, 96), -1) << "as MulDiv: beyond int";
}

// Controls that meet in the design meet at every setting, and a control inside a frame stays
// inside it: the edges are scaled, never the sizes alone.
TEST(Scaling, BoundsKeepWhatMeetsAndWhatLiesInside) {
    const Bounds frame{10, 155, 405, 90};
    const Bounds left{10, 5, 113, 17}, right{123, 5, 87, 17}, inside = Within(frame, {297, 58, 87, 16});
    for (int dpi : kSettings) {
        SCOPED_TRACE(dpi);
        const Bounds f = ScaleToDpi(frame, dpi), l = ScaleToDpi(left, dpi), r = ScaleToDpi(right, dpi),
                     in = ScaleToDpi(inside, dpi);
        EXPECT_EQ(l.left + l.width, r.left);
        EXPECT_GE(in.left, f.left);
        EXPECT_LE(in.left + in.width, f.left + f.width);
        EXPECT_GE(in.top, f.top);
        EXPECT_LE(in.top + in.height, f.top + f.height);
        EXPECT_NEAR(f.width, frame.width * dpi / 96.0, 1.0);
    }
    EXPECT_EQ(ScaleToDpi(Bounds{1, 1, 1, 1}, 144).width, 1) << "1.5 to 3: each edge rounds on its own";
}

TEST(Scaling, OuterSizeIsTheDesignScaledUnlessTheFrameAtThatDpiWouldCutTheLayout) {
    const Size main{430, 330}, frame96{6, 25};
    const struct {
        const char* what;
        Size frameAtDpi;
        int dpi;
        Size outer;
    } cases[] = {
        {"at 96 the design", {6, 25}, 96, {430, 330}},
        {"a frame that grows less than the layout", {8, 34}, 144, {645, 495}},
        {"the same at 200 %", {8, 43}, 192, {860, 660}},
        {"a frame that grows linearly", {12, 50}, 192, {860, 660}},
        {"a frame that grows more: the client area keeps its room", {10, 60}, 192, {860, 670}},
        {"250 %", {10, 52}, 240, {1075, 825}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(OuterSizeAtDpi(main, frame96, c.frameAtDpi, c.dpi), c.outer);
    }
}

Glyph Filled(int width, int height, std::uint32_t color) {
    return {width, height, std::vector<std::uint32_t>(static_cast<size_t>(width * height), color)};
}

std::uint32_t At(const Glyph& g, int x, int y) { return g.pixels[static_cast<size_t>(y * g.width + x)]; }

constexpr std::uint32_t kGrey = 0x808080, kNavy = 0x000080, kRed = 0xFF0000;

// A ring and a cross of one colour on the see-through grey, as the glyphs are drawn.
Glyph Target() {
    Glyph g = Filled(16, 16, kGrey);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const int d2 = (x - 7) * (x - 7) + (y - 7) * (y - 7);
            if ((d2 >= 16 && d2 <= 31) || x == 7 || y == 7) g.pixels[static_cast<size_t>(y * 16 + x)] = kNavy;
        }
    return g;
}

int Visible(const Glyph& g, std::uint32_t clear) {
    return static_cast<int>(std::count_if(g.pixels.begin(), g.pixels.end(), [&](auto p) { return p != clear; }));
}

TEST(Scaling, GlyphsTakeTheirSizeWithoutTheSeeThroughColourBleedingIntoThem) {
    const Glyph target = Target();
    EXPECT_EQ(ScaleGlyph(target, 16, 16, kGrey).pixels, target.pixels) << "at its own size, unchanged";
    const double share = static_cast<double>(Visible(target, kGrey)) / (16 * 16);
    for (int dpi : kSettings) {
        const int side = ScaleToDpi(16, dpi);
        SCOPED_TRACE(side);
        const Glyph g = ScaleGlyph(target, side, side, kGrey);
        ASSERT_EQ(g.width, side);
        ASSERT_EQ(g.height, side);
        ASSERT_EQ(g.pixels.size(), static_cast<size_t>(side * side));
        // One colour drawn on the see-through one: every pixel is one or the other, never a blend
        // with the see-through grey, which would show as a grey fringe.
        for (std::uint32_t p : g.pixels) ASSERT_TRUE(p == kGrey || p == kNavy) << std::hex << p;
        EXPECT_NEAR(static_cast<double>(Visible(g, kGrey)) / (side * side), share, 0.12) << "the shape keeps its weight";
        EXPECT_EQ(At(g, 0, side - 1), kGrey) << "the corner that says the see-through colour";
        const int centre = static_cast<int>(7.5 * side / 16);
        EXPECT_EQ(At(g, centre, centre), kNavy) << "the centre";
    }
    for (int side : {20, 24, 40}) {
        const Glyph solid = ScaleGlyph(Filled(16, 16, kRed), side, side, kGrey);
        EXPECT_EQ(Visible(solid, kGrey), side * side);
        EXPECT_EQ(solid.pixels.front(), kRed);
        const Glyph clear = ScaleGlyph(Filled(16, 16, kGrey), side, side, kGrey);
        EXPECT_EQ(Visible(clear, kGrey), 0);
    }
}

// Two colours meeting blend where a new pixel covers both; a blend equal to the see-through
// colour is moved off it, so it is never cut out.
TEST(Scaling, ColoursMeetingBlendButNeverBecomeSeeThrough) {
    Glyph halves = Filled(2, 1, 0x000000);
    halves.pixels[1] = 0xFEFEFE;  // black beside near-white: their mean is the see-through 7F7F7F
    const Glyph g = ScaleGlyph(halves, 3, 1, 0x7F7F7F);
    EXPECT_EQ(At(g, 0, 0), 0x000000u);
    EXPECT_NE(At(g, 1, 0), 0x7F7F7Fu);
    EXPECT_EQ(At(g, 2, 0), 0xFEFEFEu);
}

// Doubling rounds a diagonal's steps instead of copying each pixel into a square: the copy's
// inner corners are filled.
TEST(Scaling, DoublingRoundsDiagonalsRatherThanCopyingPixels) {
    Glyph line = Filled(8, 8, kGrey);
    for (int i = 0; i < 8; ++i) line.pixels[static_cast<size_t>(i * 8 + i)] = kNavy;
    const Glyph g = ScaleGlyph(line, 16, 16, kGrey);
    for (int i = 0; i + 1 < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(At(g, 2 * i + 2, 2 * i + 1), kNavy) << "the step's corner is filled";
        EXPECT_EQ(At(g, 2 * i + 1, 2 * i + 2), kNavy);
        EXPECT_EQ(At(g, 2 * i + 3, 2 * i), kGrey) << "but the line does not grow beyond it";
    }
    EXPECT_EQ(Visible(ScaleGlyph(line, 0, 0, kGrey), kGrey), 0);
}

}  // namespace
