// A frame at a random place: each frame goes wherever it lies wholly on its monitor, every such
// place equally likely, and never where the monitor's last frame was while another place exists.
// Portable; seeded, so the same seed gives the same places on every build.
#pragma once
#include "TextPlacement.h"

#include <cstdint>
#include <random>
#include <vector>

namespace engine {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

class RandomPlace {
public:
    explicit RandomPlace(std::uint32_t seed);

    // The top left of a width x height frame on the monitor with this index in the frame's list
    // of monitors. Across, a frame no wider than the monitor takes any left edge from which it
    // fits; a wider one keeps `fixed`'s (the chosen place's); down likewise.
    Point Next(std::size_t monitor, const Rect& area, int width, int height, Point fixed);

    // The number of places a width x height frame has on the area (at least 1).
    static std::uint64_t Places(const Rect& area, int width, int height);

private:
    // A uniform number in 0 .. bound - 1, the same on every standard library.
    std::uint64_t Below(std::uint64_t bound);

    std::mt19937_64 generator_;
    struct Last {
        bool held = false;
        Point at;
    };
    std::vector<Last> last_;  // each monitor's last place
};

}  // namespace engine
