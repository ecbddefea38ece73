/*
 * Checks the random parts of masking, namely letter patterns, shuffled picture blocks and interval
 * lengths, along with picture placement and the spacing of flashes. Random results can't be
 * compared with fixed answers, so the tests assert properties that must hold for any draw, and
 * fixed seeds make each run repeat. The generator is passed in by the caller and advances with
 * use, so two calls in a row give different results.
 */
#include "core/engine/FlashLimit.h"
#include "core/engine/MaskPattern.h"
#include "core/engine/RandomInterval.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A font of fixed advances: each unit as wide as `each`.
int Measured(std::wstring_view s, int each) { return static_cast<int>(s.size()) * each; }

bool IsLetterOf(wchar_t c, wchar_t first, wchar_t last) { return c >= first && c <= last; }

TEST(TextPattern, NoLetterInItsPlaceSameCaseAndScriptAndTheBoxFilled) {
    // each is the width of one unit and box the width to fill. The 15 units of the second text
    // measure 135 at 9 each, so a box of 200 needs at least 23 letters. The last box is narrower
    // than its one letter.
    struct Case {
        std::wstring text;
        int each, box;
    } cases[] = {
        {L"Hello world", 10, 110},
        {L"Привет, мир! Ёж", 9, 200},  // wider box than the text: letters follow
        {L"ΑΒΓ αβγ", 8, 56},
        {L"12 34", 7, 35},
        {L"a\U0001F600b", 6, 18},  // a character beyond the first plane is one place
        {L"x", 5, 3},
    };
    for (const Case& c : cases) {
        // One seed could meet the rules by luck, so each text is tried with thirty.
        for (std::uint32_t seed = 0; seed < 30; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed);
            std::mt19937 random(seed);
            const std::wstring p = engine::TextPattern(c.text, random, [&](std::wstring_view s) { return Measured(s, c.each); }, c.box);
            EXPECT_GE(Measured(p, c.each), c.box) << "fills the box";
            // Places by character: the pair counts once.
            std::vector<wchar_t> places;
            for (std::size_t i = 0; i < c.text.size(); ++i) {
                places.push_back(c.text[i]);
                // Where wchar_t has 16 bits, a character beyond the first plane takes two units.
                // Skipping the second keeps places[i] in line with p[i], so the emoji text has
                // three places and its box of 18 is filled by three letters.
                if (c.text[i] >= 0xD800 && c.text[i] <= 0xDBFF) ++i;
            }
            // An ASSERT, because the loop below reads p[i] for each place.
            ASSERT_GE(p.size(), places.size());
            for (std::size_t i = 0; i < places.size(); ++i) {
                const wchar_t t = places[i], m = p[i];
                EXPECT_NE(m, t) << "place " << i;
                if (IsLetterOf(t, L'A', L'Z')) {
                    EXPECT_TRUE(IsLetterOf(m, L'A', L'Z'));
                }
                if (IsLetterOf(t, L'a', L'z')) {
                    EXPECT_TRUE(IsLetterOf(m, L'a', L'z'));
                }
                if (IsLetterOf(t, L'\u0430', L'\u044F')) {
                    // The letter U+0451 lies outside the range from U+0430 to U+044F, so it is
                    // allowed by name.
                    EXPECT_TRUE(IsLetterOf(m, L'\u0430', L'\u044F') || m == L'\u0451');
                }
                if (IsLetterOf(t, L'\u0391', L'\u03A9')) {
                    EXPECT_TRUE(IsLetterOf(m, L'\u0391', L'\u03A9'));
                }
            }
            // Runs over the whole pattern, including the letters added beyond the text to fill the
            // box.
            for (wchar_t m : p) EXPECT_TRUE(m != L' ' && !(m >= L'0' && m <= L'9')) << "letters only";
        }
    }
}

TEST(TextPattern, ANewPatternEachTime) {
    std::mt19937 random(1);
    auto measure = [](std::wstring_view s) { return static_cast<int>(s.size()); };
    const std::wstring a = engine::TextPattern(L"The same line", random, measure, 13);
    // The same generator goes on from where the first call left it, which is what makes the second
    // pattern differ.
    const std::wstring b = engine::TextPattern(L"The same line", random, measure, 13);
    EXPECT_NE(a, b);
}

// A picture of w x h whose every pixel differs from every other one.
std::vector<std::uint8_t> Numbered(int w, int h) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
    // Each pixel holds its own index, so a value v found anywhere tells where it came from: column
    // v % w, row v / w.
    for (int i = 0; i < w * h; ++i) std::memcpy(&p[static_cast<std::size_t>(i) * 4], &i, 4);
    return p;
}

TEST(ScrambleBlocks, TheSameColoursAndNoBlockInItsPlace) {
    struct Case {
        int w, h;
    } cases[] = {{64, 64}, {640, 360}, {67, 45}, {33, 200}, {5, 3}, {1, 2}, {16, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const int side = engine::ScrambleBlockSide(c.w, c.h);
        EXPECT_GE(side, 1);
        std::vector<std::uint8_t> was = Numbered(c.w, c.h), now = was;
        std::mt19937 random(7);
        engine::ScrambleBlocks(now.data(), static_cast<std::ptrdiff_t>(c.w) * 4, c.w, c.h, side, random);
        // Only moved: the same pixels, so the same histogram of colours.
        std::vector<std::uint32_t> a(was.size() / 4), b(now.size() / 4);
        std::memcpy(a.data(), was.data(), was.size());
        std::memcpy(b.data(), now.data(), now.size());
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        // Every whole block holds another block's pixels, as one piece: its top-left pixel moved,
        // and the rest of it came along.
        const int cols = c.w / side, rows = c.h / side;
        // A block can only trade places with another whole block, so at least two are needed.
        if (cols * rows >= 2) {
            for (int by = 0; by < rows; ++by)
                for (int bx = 0; bx < cols; ++bx) {
                    const auto at = [&](int x, int y) {
                        std::uint32_t v;
                        std::memcpy(&v, &now[(static_cast<std::size_t>(y) * c.w + x) * 4], 4);
                        return v;
                    };
                    const std::uint32_t corner = at(bx * side, by * side);
                    // The right-hand side is the index this corner had at the start; finding it
                    // here would mean the block stayed.
                    EXPECT_NE(corner, static_cast<std::uint32_t>(by * side * c.w + bx * side)) << bx << "," << by;
                    // The opposite corner lies side - 1 rows down and as many columns right, so
                    // its index is (side - 1) * (w + 1) higher. With side 8 and width 64 that is 7
                    // * 65 = 455. A block torn apart would break this.
                    EXPECT_EQ(at(bx * side + side - 1, by * side + side - 1), corner + (side - 1) * (c.w + 1));
                }
        } else {
            // A lone piece: its pixels moved each.
            for (std::size_t i = 0; i < b.size(); ++i) {
                std::uint32_t v;
                std::memcpy(&v, &now[i * 4], 4);
                if (c.w * c.h >= 2 && static_cast<int>(i) < side * side) {
                    EXPECT_NE(v, i);
                }
            }
        }
        EXPECT_NE(was, now);
    }
}

TEST(MaskPictureRect, CoversTheBoxWithThePictureInShapeAndCentred) {
    struct Case {
        int w, h;
        engine::Rect box;
        // Left, top, width, height and whether to draw. The larger of the two ratios sets the
        // scale: 3 x 7 over 10 x 10 grows by 10/3 to 10 x 24, rounded up, and its top is (10 - 24)
        // / 2 = -7.
        engine::PictureRect want;
    } cases[] = {
        {100, 50, {10, 20, 110, 70}, {10, 20, 100, 50, true}},    // the box's own shape
        {100, 100, {0, 0, 200, 50}, {0, -75, 200, 200, true}},    // wider box: cut above and below
        {400, 100, {5, 5, 105, 105}, {-145, 5, 400, 100, true}},  // taller box: cut at the sides
        {3, 7, {0, 0, 10, 10}, {0, -7, 10, 24, true}},            // rounded up, never short
        {0, 10, {0, 0, 10, 10}, {0, 0, 0, 0, false}},             // an empty picture draws nothing
    };
    for (const Case& c : cases) {
        const engine::PictureRect r = engine::MaskPictureRect(c.w, c.h, c.box);
        EXPECT_EQ(r, c.want) << c.w << " x " << c.h;
        if (r.draw) {
            EXPECT_LE(r.left, c.box.left);
            EXPECT_LE(r.top, c.box.top);
            EXPECT_GE(r.left + r.width, c.box.right);
            EXPECT_GE(r.top + r.height, c.box.bottom);
        }
    }
}

TEST(RandomInterval, UniformBetweenTheBoundsByChiSquaredAndNeverOutside) {
    engine::RandomInterval intervals(12345);
    constexpr int kBins = 20, kDraws = 20000;
    int bins[kBins] = {};
    for (int i = 0; i < kDraws; ++i) {
        const std::int64_t us = intervals.NextMicroseconds(300, 1300);
        // The bounds go in as milliseconds and the result is in microseconds, both ends included.
        // The ASSERT also keeps the bin index below in range.
        ASSERT_GE(us, 300000);
        ASSERT_LE(us, 1300000);
        // There are 1000001 possible values, so the highest gives 1000000 * 20 / 1000001 = 19, the
        // last bin.
        ++bins[std::min<std::int64_t>(kBins - 1, (us - 300000) * kBins / 1000001)];
    }
    double chi2 = 0;
    // 20000 draws over 20 bins: 1000 in each.
    const double expected = static_cast<double>(kDraws) / kBins;
    for (int n : bins) chi2 += (n - expected) * (n - expected) / expected;
    // 19 degrees of freedom: 43.82 is exceeded by chance once in a thousand.
    EXPECT_LT(chi2, 43.82);
    EXPECT_EQ(intervals.NextMicroseconds(500, 0), 500000) << "fixed";
    EXPECT_EQ(intervals.NextMicroseconds(500, 400), 500000) << "never below the interval";
    engine::RandomInterval a(9), b(9);
    EXPECT_EQ(a.NextMicroseconds(300, 9999), b.NextMicroseconds(300, 9999)) << "seeded";
}

TEST(FlashRhythm, AFrameOfTwoFlashesNeedsRoomForBoth) {
    // The expected times below describe at most three flashes in any 1000. AllowedAt only answers;
    // Flashed records.
    engine::FlashRhythm rhythm(1000);
    EXPECT_EQ(rhythm.AllowedAt(0, 2), 0);
    rhythm.Flashed(0, 2);
    EXPECT_EQ(rhythm.AllowedAt(100, 1), 100) << "a third fits";
    EXPECT_EQ(rhythm.AllowedAt(100, 2), 1000) << "two more wait for the first two";
    rhythm.Flashed(100);
    // Three flashes are now on record, at 0, 0 and 100. One or two more fit at 1000, when the
    // first pair has aged out, but three need the one at 100 gone too, hence 1100.
    EXPECT_EQ(rhythm.AllowedAt(200, 1), 1000);
    EXPECT_EQ(rhythm.AllowedAt(200, 2), 1000);
    EXPECT_EQ(rhythm.AllowedAt(200, 3), 1100);
}

}  // namespace
