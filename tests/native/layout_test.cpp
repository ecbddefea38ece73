/*
 * Checks the arithmetic that stacks dialog rows, with each expected rectangle worked out by hand.
 * A Column starts from a left, top and width, and each Row, Cells or Close moves its bottom down,
 * so the order of calls decides the numbers. The gap of 7 is added before a row and not after it,
 * which is why Bottom ends flush with the last one.
 */
#include "core/ui/Layout.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using namespace ui;

// Turns a rectangle into a tuple, which has the equality and printing that EXPECT_EQ uses.
auto Tie(const Bounds& b) { return std::make_tuple(b.left, b.top, b.width, b.height); }

TEST(Layout, RowsFollowOneAnotherAndTheColumnEndsBelowTheLast) {
    Column column({8, 5, 400});
    EXPECT_EQ(column.Bottom(), 5) << "no row yet: its top";
    EXPECT_EQ(Tie(column.Row(17)), Tie(Bounds{8, 5, 400, 17}));
    EXPECT_EQ(Tie(column.Row(22)), Tie(Bounds{8, 29, 400, 22})) << "7 below the first";
    EXPECT_EQ(column.Bottom(), 51) << "no gap after the last row";
    column.Skip(10);
    // 51 + 10 skipped + the usual gap of 7 = 68.
    EXPECT_EQ(Tie(column.Row(1)), Tie(Bounds{8, 68, 400, 1}));
    EXPECT_EQ(Tie(column.Row(26, 120)), Tie(Bounds{8, 76, 120, 26})) << "a button's row, from the left";
}

TEST(Layout, CellsShareTheRowAndTheRestEndsAtItsEdge) {
    // Cells stand 8 apart, and kRest divides what is left of 401: two of them get 401 - 8 = 393,
    // so 196 and 197.
    const struct {
        std::initializer_list<int> widths;
        std::vector<std::pair<int, int>> cells;  // left, width
    } cases[] = {
        {{100, kRest}, {{0, 100}, {108, 293}}},
        {{kRest, kRest}, {{0, 196}, {204, 197}}},  // the odd pixel to the last
        {{kRest, 80, 80}, {{0, 225}, {233, 80}, {321, 80}}},
        {{kRest}, {{0, 401}}},
        {{300, 300}, {{0, 300}, {308, 300}}},  // wider than the row: as asked
        {{300, 300, kRest}, {{0, 300}, {308, 300}, {616, 0}}},  // no room left: none
    };
    for (const auto& c : cases) {
        Column column({0, 10, 401});
        const std::vector<Bounds> cells = column.Cells(17, c.widths);
        ASSERT_EQ(cells.size(), c.cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cells[i].left, c.cells[i].first);
            EXPECT_EQ(cells[i].width, c.cells[i].second);
            EXPECT_EQ(cells[i].top, 10);
            EXPECT_EQ(cells[i].height, 17);
        }
        EXPECT_EQ(column.Bottom(), 27) << "one row";
    }
    Column column({0, 0, 100});
    const auto [a, b] = column.Cells<2>(10, {40, kRest});
    EXPECT_EQ(Tie(a), Tie(Bounds{0, 0, 40, 10}));
    EXPECT_EQ(Tie(b), Tie(Bounds{48, 0, 52, 10}));
}

TEST(Layout, AGroupBoxHoldsItsRowsAndTheColumnGoesOnBelowIt) {
    Column page({8, 5, 404});
    Column group = page.Group();
    EXPECT_EQ(Tie(group.Row(17)), Tie(Bounds{18, 27, 384, 17})) << "below the caption, inset from the sides";
    group.Row(44);
    // Caption 22, rows 17 and 44 with 7 between them, and 8 below: 98 high, so the box ends at
    // 103.
    EXPECT_EQ(Tie(page.Close(group)), Tie(Bounds{8, 5, 404, 22 + 17 + 7 + 44 + 8}));
    EXPECT_EQ(Tie(page.Row(17)), Tie(Bounds{8, 110, 404, 17})) << "a row's gap below the box";
    // Groups in groups, and an empty one: its caption and its bottom.
    Column outer = page.Group();
    Column inner = outer.Group();
    // The inner group starts at 134 + 22 = 156; empty, it is 22 + 8 = 30 high.
    EXPECT_EQ(Tie(outer.Close(inner)), Tie(Bounds{18, 156, 384, 30}));
    const Bounds box = page.Close(outer);
    EXPECT_EQ(box.top, 134);
    EXPECT_EQ(box.top + box.height, 156 + 30 + 8);
    EXPECT_EQ(page.Bottom(), box.top + box.height);
}

TEST(Layout, PagesOverOneAnotherTakeTheTallest) {
    Column first({0, 0, 100}), second({0, 0, 100});
    first.Row(50);
    second.Row(30);
    second.Row(30);
    // 30 + 7 + 30 = 67 beats the single row of 50.
    EXPECT_EQ(LowestBottom({&first, &second}), 67);
    EXPECT_EQ(LowestBottom({}), 0);
}

}  // namespace
