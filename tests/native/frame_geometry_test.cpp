// Where frames go with several monitors, what a text frame covers, which characters of a long
// line are drawn, and the bands of a copy.
#include "core/engine/FrameGeometry.h"
#include "core/engine/PictureRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// The rectangles of the monitors that get a frame.
std::vector<Rect> Areas(const std::vector<Monitor>& list) {
    std::vector<Rect> out;
    for (const Monitor& m : list) out.push_back(m.area);
    return out;
}

TEST(FrameMonitors, LayoutsOfMonitors) {
    const Monitor primary{{0, 0, 1920, 1080}, 96, true};
    const Monitor right{{1920, 0, 4480, 1440}, 144, false};
    const Monitor left{{-1280, 56, 0, 1080}, 96, false};
    const Monitor above{{0, -2160, 3840, 0}, 192, false};
    struct Case {
        const char* name;
        std::vector<Monitor> all;
        bool every;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"one monitor", {primary}, false, {primary.area}},
        {"side by side, primary only", {left, primary, right}, false, {primary.area}},
        {"side by side, every one in order", {left, primary, right}, true, {left.area, primary.area, right.area}},
        {"stacked, negative coordinates", {above, primary}, true, {above.area, primary.area}},
        {"the primary removed while flashing: the first stands in", {left, right}, false, {left.area}},
        {"an empty monitor is skipped", {Monitor{{5, 5, 5, 9}, 96, true}, right}, false, {right.area}},
        {"no monitor at all", {}, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Areas(FrameMonitors(c.all, c.every)), c.expected) << c.name;
}

TEST(FrameMonitors, TextAndPicturesPlacedByEachMonitorsOwnSizeAndDensity) {
    // A centred 300 x 50 text and a picture in the bottom-right cell on mixed monitors.
    const std::vector<Monitor> all = {{{-1280, 0, 0, 1024}, 96, false}, {{0, 0, 1920, 1080}, 96, true},
                                      {{1920, -200, 5760, 1960}, 192, false}};
    const PictureCell cells{CellColumn::Right, CellRow::Bottom};
    struct Expected { Rect text; Rect picture; };
    const Expected expected[] = {
        {{-1280 + 490, 487, -1280 + 790, 537}, {-1280 + 1280 - 200, 1024 - 100, 0, 1024}},
        {{810, 515, 1110, 565}, {1720, 980, 1920, 1080}},
        // Twice the density: a text box that is twice as large, a picture twice its size.
        {{1920 + 1620, -200 + 1030, 1920 + 2220, -200 + 1130}, {5760 - 400, 1960 - 200, 5760, 1960}},
    };
    const auto monitors = FrameMonitors(all, true);
    ASSERT_EQ(monitors.size(), 3u);
    for (size_t i = 0; i < monitors.size(); ++i) {
        const Monitor& m = monitors[i];
        const int w = ScaleToDpi(300, m.dpi, 96), h = ScaleToDpi(50, m.dpi, 96);
        const int x = m.area.left + HorizontalX(HorizontalPlace::Centre, m.area.Width(), w);
        const int y = m.area.top + VerticalY(VerticalPlace::Centre, m.area.Height(), h);
        EXPECT_EQ(TextFrameRect(x, y, {w, h}, {}, m.area), expected[i].text) << "monitor " << i;
        const PictureRect p = PlacePicture(ScaleToDpi(200, m.dpi, 96), ScaleToDpi(100, m.dpi, 96),
                                           m.area.Width(), m.area.Height(), false, cells);
        const Rect placed{m.area.left + p.left, m.area.top + p.top, m.area.left + p.left + p.width,
                          m.area.top + p.top + p.height};
        EXPECT_EQ(Intersect(placed, m.area), expected[i].picture) << "monitor " << i;
    }
}

TEST(FrameMonitors, FramesPlacedOnTheirMonitorStayWithinIt) {
    // Two monitors left of the primary one.
    const Rect farLeft{-3840, 0, -1920, 1080}, left{-1920, 0, 0, 1080}, main{0, 0, 1280, 1024};
    const PictureCell bottomRight{CellColumn::Right, CellRow::Bottom}, centre{CellColumn::Centre, CellRow::Centre};
    const int kMax = 2147483647;
    // A picture as wide as int allows, right-aligned on the far left monitor: its left edge lies
    // before the smallest int, yet what it covers is exactly the monitor's bottom row.
    PictureFramePlace p = PlacePictureFrame(kMax, 1, farLeft, false, bottomRight);
    EXPECT_EQ(p.rect, (Rect{-3840, 1079, -1920, 1080}));
    EXPECT_EQ(p.where.left, -2147483647 - 1) << "held at the end of int";
    p = PlacePictureFrame(200, 100, left, false, bottomRight);
    EXPECT_EQ(p.rect, (Rect{-200, 980, 0, 1080}));
    EXPECT_EQ(p.where, (PictureRect{-200, 980, 200, 100, true}));
    p = PlacePictureFrame(0, 0, main, true, centre);
    EXPECT_EQ(p.rect, Rect{}) << "an empty picture fitted covers nothing";
    EXPECT_FALSE(p.where.draw);

    // Text as wide as int allows, right-aligned on the far left monitor, and centred text.
    TextFramePlace t = PlaceTextFrame(HorizontalPlace::Right, VerticalPlace::Bottom, {kMax, 50}, {}, farLeft);
    EXPECT_EQ(t.x, -2147483647 - 1);
    EXPECT_EQ(t.rect, (Rect{-3840, 1030, -1920, 1080}));
    t = PlaceTextFrame(HorizontalPlace::Centre, VerticalPlace::Centre, {300, 50}, {2, 0, 2, 0}, main);
    EXPECT_EQ(t.x, 490);
    EXPECT_EQ(t.box, (Rect{490, 487, 790, 537}));
    EXPECT_EQ(t.rect, (Rect{488, 487, 792, 537}));
}

TEST(FrameGeometry, ScalingAndRectangles) {
    struct Case { int value, dpi, base, expected; };
    for (const Case& c : {Case{43, 96, 96, 43}, Case{43, 144, 96, 65}, Case{43, 120, 96, 54},
                          Case{-43, 144, 96, -65}, Case{43, 0, 96, 43}, Case{1, 48, 96, 1}}) {
        EXPECT_EQ(ScaleToDpi(c.value, c.dpi, c.base), c.expected) << c.value << " at " << c.dpi;
    }
    const Rect screen{0, 0, 1280, 1024};
    // A text box grown by its glyphs' reach, then kept within the monitor.
    EXPECT_EQ(TextFrameRect(100, 200, {300, 50}, {3, 4, 10, 6}, screen), (Rect{97, 196, 410, 256}));
    EXPECT_EQ(TextFrameRect(-40, -10, {300, 50}, {3, 4, 10, 6}, screen), (Rect{0, 0, 270, 46}));
    EXPECT_EQ(TextFrameRect(1300, 0, {300, 50}, {}, screen), Rect{}) << "wholly off the monitor";
    EXPECT_EQ(TextFrameRect(2147483000, 0, {300000, 50}, {0, 0, 2000, 0}, screen), Rect{})
        << "no overflow far to the right";
    EXPECT_EQ(Offset(Rect{1, 2, 3, 4}, -1, 10), (Rect{0, 12, 2, 14}));
}

TEST(VisibleChars, OnlyTheCharactersThatReachTheClip) {
    // 100,000 characters of 10 pixels from x; the screen from 0 to 1280.
    std::vector<int> ends(100000);
    for (size_t i = 0; i < ends.size(); ++i) ends[i] = static_cast<int>(10 * (i + 1));
    struct Case { int x, margin; size_t first, count; int at; };
    const Case cases[] = {
        {0, 0, 0, 128, 0},                    // left aligned: the first 128 fill the screen
        {0, 20, 0, 130, 0},                   // and two more for the glyphs' reach
        {-499360, 0, 49936, 128, 0},          // centred on a 1280 screen (x = (1280 - 1e6) / 2)
        {-998720, 15, 99870, 130, -20},       // right aligned, with a margin of one and a half cells
        {1280, 0, 0, 0, 1280},                // wholly right of the screen
        {-1000000, 0, 100000, 0, 0},          // wholly left of it
    };
    for (const Case& c : cases) {
        CharRange r = VisibleChars(c.x, ends, 0, 1280, c.margin);
        EXPECT_EQ(r.first, c.first) << "x " << c.x;
        EXPECT_EQ(r.count, c.count) << "x " << c.x;
        if (r.count) EXPECT_EQ(CharStart(c.x, ends, r.first), c.at) << "x " << c.x;
    }
    // Zero-width characters (combining marks) at the clip's edge are kept with their base.
    const std::vector<int> marks = {10, 10, 10, 20, 30};
    CharRange r = VisibleChars(-5, marks, 0, 100, 0);
    EXPECT_EQ(r.first, 0u);
    EXPECT_EQ(r.count, 5u);
    EXPECT_EQ(VisibleChars(0, {}, 0, 100, 10).count, 0u) << "an empty line";
}

TEST(BandRows, BandsStayWithinTheirBytes) {
    struct Case { int width, height, maxBytes, expected; };
    for (const Case& c : {Case{1280, 1024, 120 * 1024, 24}, Case{1920, 1080, 120 * 1024, 16},
                          Case{3840, 2160, 120 * 1024, 8}, Case{200, 60, 120 * 1024, 60},
                          Case{40000, 10, 120 * 1024, 1}, Case{1280, 1024, 0, 1024}, Case{1280, 0, 1024, 0}}) {
        EXPECT_EQ(BandRows(c.width, c.height, 4, c.maxBytes), c.expected) << c.width << " x " << c.height;
    }
}

}  // namespace

namespace {

TEST(PictureDrawing, TheLargestSizeAPictureIsDrawnAtOnTheMonitors) {
    using engine::Monitor;
    using engine::PictureDrawing;
    using engine::PixelSize;
    const Monitor small{{0, 0, 1280, 1024}, 96, true}, wide{{1280, 0, 3200, 1080}, 96, false},
        dense{{0, 0, 1280, 1024}, 144, true};
    struct Case {
        const char* what;
        PictureDrawing drawing;
        int w, h;
        PixelSize size;
    } cases[] = {
        {"24 MP fitted", {{small}, true, 96}, 4000, 6000, {683, 1024}},
        {"12 MP fitted", {{small}, true, 96}, 3000, 4000, {768, 1024}},
        {"enlarged", {{small}, true, 96}, 640, 480, {1280, 960}},
        {"own size", {{small}, false, 96}, 4000, 6000, {4000, 6000}},
        {"own size on a denser monitor keeps its inches", {{dense}, false, 96}, 200, 100, {300, 150}},
        {"the larger monitor decides", {{small, wide}, true, 96}, 4000, 6000, {720, 1080}},
        {"a sliver is still a pixel wide", {{small}, true, 96}, 1, 10000, {1, 1024}},
        {"no monitor: its own size", {{}, true, 96}, 300, 200, {300, 200}},
        {"an empty picture", {{small}, true, 96}, 0, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const PixelSize got = c.drawing.SizeFor(c.w, c.h);
        EXPECT_EQ(got.width, c.size.width) << c.what;
        EXPECT_EQ(got.height, c.size.height) << c.what;
    }
}

}  // namespace
