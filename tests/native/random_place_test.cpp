// Frames at a random place: always wholly on their monitor, every place equally likely, never
// the monitor's last place again while there is another, each monitor on its own.
#include "core/engine/RandomPlace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

using namespace engine;

// The chi-square of observed counts against equal shares of their total.
double ChiSquare(const std::vector<long>& counts) {
    long total = 0;
    for (long c : counts) total += c;
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double sum = 0;
    for (long c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

struct Geometry {
    const char* what;
    Rect area;
    int width, height;
};

const Geometry kGeometries[] = {
    {"small frame, main monitor", {0, 0, 1920, 1080}, 300, 60},
    {"monitor left of and above the main one", {-1280, -200, 0, 824}, 640, 480},
    {"frame as wide as its monitor", {1920, 0, 3200, 1024}, 1280, 40},
    {"frame as large as its monitor", {0, 0, 1024, 768}, 1024, 768},
    {"frame wider than its monitor", {0, 0, 1024, 768}, 1031, 100},
    {"frame taller than its monitor", {2560, 0, 3840, 720}, 100, 800},
    {"frame larger than its monitor", {0, 0, 800, 600}, 4000, 3000},
    {"one pixel of room each way", {10, 10, 20, 20}, 9, 9},
};

TEST(RandomPlace, EveryFrameLiesWhollyOnItsMonitorAndNeverWhereTheLastOneWas) {
    const Point fixed{-3, -7};  // where the chosen place puts a frame that cannot fit
    for (const Geometry& g : kGeometries) {
        SCOPED_TRACE(g.what);
        RandomPlace place(2024);
        const bool fitsAcross = g.width <= g.area.Width(), fitsDown = g.height <= g.area.Height();
        const std::uint64_t places = RandomPlace::Places(g.area, g.width, g.height);
        std::set<std::pair<int, int>> seen;
        Point last{INT32_MIN, INT32_MIN};
        for (int frame = 0; frame < 5000; ++frame) {
            const Point p = place.Next(0, g.area, g.width, g.height, fixed);
            if (fitsAcross) {
                ASSERT_GE(p.x, g.area.left) << frame;
                ASSERT_LE(p.x + g.width, g.area.right) << frame;
            } else {
                ASSERT_EQ(p.x, fixed.x) << frame;
            }
            if (fitsDown) {
                ASSERT_GE(p.y, g.area.top) << frame;
                ASSERT_LE(p.y + g.height, g.area.bottom) << frame;
            } else {
                ASSERT_EQ(p.y, fixed.y) << frame;
            }
            if (places > 1) {
                ASSERT_NE(p, last) << frame;
            }
            last = p;
            seen.insert({p.x, p.y});
        }
        // Small sets of places are all reached; larger ones nearly as often as 5,000 uniform
        // draws reach distinct places, n (1 - (1 - 1/n)^5000).
        if (places <= 400) {
            EXPECT_EQ(seen.size(), places);
        } else {
            const double n = static_cast<double>(places);
            EXPECT_GT(static_cast<double>(seen.size()), 0.97 * n * (1 - std::pow(1 - 1 / n, 5000.0)));
        }
    }
}

TEST(RandomPlace, EveryPlaceIsEquallyLikely) {
    // 4 x 4 places, 32,000 frames: chi-square with 15 degrees of freedom stays under 37.7
    // (p = 0.001). Leaving out the last place keeps the shares equal.
    {
        RandomPlace place(7);
        const Rect area{100, 50, 110, 56};
        std::vector<long> counts(16);
        for (int frame = 0; frame < 32000; ++frame) {
            const Point p = place.Next(0, area, 7, 3, {});
            ++counts[static_cast<std::size_t>((p.y - 50) * 4 + (p.x - 100))];
        }
        EXPECT_LT(ChiSquare(counts), 37.7);
    }
    // A real frame on a 1920 x 1080 monitor: 1,621 left edges and 1,021 top edges. Across and
    // down each, in 20 bands of 81 and 51 edges (the last one left out), over 100,000 frames:
    // chi-square with 19 degrees of freedom stays under 43.8 (p = 0.001).
    {
        RandomPlace place(11);
        const Rect area{0, 0, 1920, 1080};
        std::vector<long> across(20), down(20);
        for (int frame = 0; frame < 100000; ++frame) {
            const Point p = place.Next(0, area, 300, 60, {});
            if (p.x / 81 < 20) ++across[static_cast<std::size_t>(p.x / 81)];
            if (p.y / 51 < 20) ++down[static_cast<std::size_t>(p.y / 51)];
        }
        EXPECT_LT(ChiSquare(across), 43.8);
        EXPECT_LT(ChiSquare(down), 43.8);
    }
    // Two places only: they take turns, so each has exactly half.
    RandomPlace two(3);
    std::map<int, int> counts;
    for (int frame = 0; frame < 1000; ++frame) ++counts[two.Next(0, {0, 0, 10, 10}, 9, 10, {}).x];
    EXPECT_EQ(counts, (std::map<int, int>{{0, 500}, {1, 500}}));
}

TEST(RandomPlace, EachMonitorDrawsItsOwnPlace) {
    // Two monitors of two places each: each keeps its own last place, so both alternate,
    // whatever the other did.
    RandomPlace place(5);
    const Rect left{-100, 0, 0, 10}, right{0, 0, 100, 10};
    Point lastLeft{}, lastRight{};
    int differ = 0;
    for (int frame = 0; frame < 200; ++frame) {
        const Point a = place.Next(0, left, 99, 10, {});
        const Point b = place.Next(1, right, 99, 10, {});
        ASSERT_TRUE(a.x == -100 || a.x == -99);
        ASSERT_TRUE(b.x == 0 || b.x == 1);
        if (frame) {
            ASSERT_NE(a, lastLeft);
            ASSERT_NE(b, lastRight);
        }
        lastLeft = a, lastRight = b;
        differ += (a.x + 100) != b.x;
    }
    EXPECT_TRUE(differ == 0 || differ == 200) << "two alternating pairs, in step or out of it";
    // Larger monitors: the two draw independently, so their places seldom coincide.
    RandomPlace many(9);
    int same = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        const Point a = many.Next(0, {0, 0, 1920, 1080}, 200, 50, {});
        const Point b = many.Next(1, {1920, 0, 3840, 1080}, 200, 50, {});
        same += a.x + 1920 == b.x && a.y == b.y;
    }
    EXPECT_LT(same, 5);
}

TEST(RandomPlace, AFrameOfAnotherSizeMayTakeTheLastPlaceOnlyWhenItIsAPlaceForIt) {
    // The last place is left out only where it is one of the new frame's places; the rest of
    // the time it is simply not among them.
    RandomPlace place(1);
    const Rect area{0, 0, 3, 1};
    const Point first = place.Next(0, area, 1, 1, {});  // one of 0, 1, 2
    RandomPlace again(1);
    EXPECT_EQ(again.Next(0, area, 1, 1, {}), first) << "the same seed gives the same place";
    // Now a frame of width 2: places 0 and 1; the last (if 2) is none of them.
    const Point next = place.Next(0, area, 2, 1, {});
    EXPECT_NE(next, first);
    EXPECT_TRUE(next.x == 0 || next.x == 1);
}

}  // namespace
