// Items taken in random order: each one once per round, every round in a new order, and never
// the same item twice in a row where one round ends and the next begins (when there are at least
// two). The generator is seeded, so the same seed always gives the same order on every build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace engine {

class RandomOrder {
public:
    // A seed from the system's entropy source, for a different order at every Start.
    static std::uint32_t FreshSeed();

    explicit RandomOrder(std::uint32_t seed = FreshSeed());

    // A new set of count items: what was dealt so far is forgotten and the next Next() begins a
    // round.
    void Reset(std::size_t count);
    std::size_t Count() const { return order_.size(); }

    // The index of the next item, 0 .. Count() - 1; std::out_of_range when there is none.
    std::size_t Next();

private:
    // A uniform number in 0 .. bound - 1, the same on every standard library (the distributions
    // of <random> are not).
    std::size_t Below(std::size_t bound);
    void Shuffle();

    std::mt19937 generator_;
    std::vector<std::size_t> order_;
    std::size_t position_ = 0;
    bool dealt_ = false;  // an item of an earlier round was handed out
    std::size_t last_ = 0;
};

}  // namespace engine
