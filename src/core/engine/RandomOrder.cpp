#include "RandomOrder.h"

#include <numeric>
#include <stdexcept>
#include <utility>

namespace engine {

std::uint32_t RandomOrder::FreshSeed() {
    std::random_device device;
    return device();
}

RandomOrder::RandomOrder(std::uint32_t seed) : generator_(seed) {}

void RandomOrder::Reset(std::size_t count) {
    order_.resize(count);
    position_ = count;  // the next Next() deals a new round
    dealt_ = false;
}

std::size_t RandomOrder::Below(std::size_t bound) {
    // Rejection keeps every value equally likely: the top partial block of the generator's
    // range is thrown away.
    const std::uint64_t range = std::uint64_t{std::mt19937::max()} + 1;
    const std::uint64_t limit = range - range % bound;
    std::uint64_t v;
    do {
        v = generator_();
    } while (v >= limit);
    return static_cast<std::size_t>(v % bound);
}

void RandomOrder::Shuffle() {
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    for (std::size_t i = order_.size(); i > 1; --i) std::swap(order_[i - 1], order_[Below(i)]);
    // The round must not open with the item the last one ended on: that item trades places with
    // one of the others, chosen at random, so the rest of the order stays random.
    if (dealt_ && order_.size() >= 2 && order_[0] == last_)
        std::swap(order_[0], order_[1 + Below(order_.size() - 1)]);
    position_ = 0;
}

std::size_t RandomOrder::Next() {
    if (order_.empty()) throw std::out_of_range("no items to take in random order");
    if (position_ >= order_.size()) Shuffle();
    last_ = order_[position_++];
    dealt_ = true;
    return last_;
}

}  // namespace engine
