// A varying interval: each one drawn anew, every length between the two bounds equally likely,
// so frames come on no beat a user learns to expect. Portable; seeded, so the same seed gives
// the same intervals on every build.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class RandomInterval {
public:
    explicit RandomInterval(std::uint32_t seed) : generator_(seed) {}
    // An interval in microseconds, uniform within [lowMs, highMs] in steps of a microsecond;
    // lowMs itself when highMs is not above it (a fixed interval).
    std::int64_t NextMicroseconds(int lowMs, int highMs);

private:
    std::mt19937 generator_;
};

}  // namespace engine
