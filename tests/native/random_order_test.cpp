#include "core/engine/RandomOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using engine::RandomOrder;

// Rounds of n items dealt by one generator, one vector per round.
std::vector<std::vector<std::size_t>> Deal(RandomOrder& order, std::size_t rounds) {
    std::vector<std::vector<std::size_t>> out(rounds);
    for (auto& round : out)
        for (std::size_t i = 0; i < order.Count(); ++i) round.push_back(order.Next());
    return out;
}

TEST(RandomOrder, EveryItemOncePerRoundAndNeverTwiceInARowAcrossRounds) {
    for (std::size_t count : {2u, 3u, 5u, 17u}) {
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            SCOPED_TRACE(testing::Message() << count << " items, seed " << seed);
            RandomOrder order(seed);
            order.Reset(count);
            auto rounds = Deal(order, 30);
            std::vector<std::size_t> all(count);
            for (std::size_t i = 0; i < count; ++i) all[i] = i;
            for (std::size_t r = 0; r < rounds.size(); ++r) {
                auto sorted = rounds[r];
                std::sort(sorted.begin(), sorted.end());
                ASSERT_EQ(sorted, all) << "round " << r;
                if (r) {
                    ASSERT_NE(rounds[r].front(), rounds[r - 1].back()) << "round " << r;
                }
            }
        }
    }
}

TEST(RandomOrder, RoundsDifferAndEveryItemOpensSomeRound) {
    // Not one fixed shuffle repeated, and the fix at the boundary does not bar any item from
    // leading a round.
    RandomOrder order(7);
    order.Reset(6);
    auto rounds = Deal(order, 60);
    std::set<std::vector<std::size_t>> distinct(rounds.begin(), rounds.end());
    EXPECT_GT(distinct.size(), 30u);
    std::set<std::size_t> openers;
    for (const auto& r : rounds) openers.insert(r.front());
    EXPECT_EQ(openers.size(), 6u);
}

TEST(RandomOrder, AFixedSeedGivesAFixedOrder) {
    RandomOrder a(12345), b(12345), c(54321);
    a.Reset(8);
    b.Reset(8);
    c.Reset(8);
    auto da = Deal(a, 4), db = Deal(b, 4), dc = Deal(c, 4);
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    // The exact order, the same on every build: the generator and the shuffle are our own.
    const std::vector<std::size_t> first = da[0];
    RandomOrder again(12345);
    again.Reset(8);
    EXPECT_EQ(Deal(again, 1)[0], first);
    EXPECT_EQ(first, (std::vector<std::size_t>{7, 4, 6, 0, 5, 3, 1, 2}));
}

TEST(RandomOrder, SmallSets) {
    RandomOrder none(1);
    none.Reset(0);
    EXPECT_THROW(none.Next(), std::out_of_range);

    RandomOrder one(1);
    one.Reset(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(one.Next(), 0u) << "a single item comes every time";

    RandomOrder two(1);
    two.Reset(2);
    std::size_t previous = two.Next();
    for (int i = 0; i < 20; ++i) {
        std::size_t next = two.Next();
        EXPECT_NE(next, previous) << "two items alternate";
        previous = next;
    }
}

TEST(RandomOrder, ResetStartsAFreshRoundOverTheNewItems) {
    RandomOrder order(3);
    order.Reset(5);
    order.Next();
    order.Next();
    order.Reset(3);  // fewer items now: nothing of the old round may come back
    std::vector<std::size_t> round;
    for (int i = 0; i < 3; ++i) round.push_back(order.Next());
    std::sort(round.begin(), round.end());
    EXPECT_EQ(round, (std::vector<std::size_t>{0, 1, 2}));
}

}  // namespace
