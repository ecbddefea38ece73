#include "RandomPlace.h"

namespace engine {

namespace {
// The left edges (or top edges) from which a length fits wholly in the span; none when it does not.
std::int64_t Room(int spanStart, int spanEnd, int length) {
    const std::int64_t room = std::int64_t{spanEnd} - spanStart - length + 1;
    return room > 0 ? room : 0;
}
}  // namespace

RandomPlace::RandomPlace(std::uint32_t seed) : generator_(seed) {}

std::uint64_t RandomPlace::Below(std::uint64_t bound) {
    // Rejection keeps every value equally likely: the top partial block of the range is thrown away.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % bound + 1) % bound;
    std::uint64_t v;
    do {
        v = generator_();
    } while (v > limit);
    return v % bound;
}

std::uint64_t RandomPlace::Places(const Rect& area, int width, int height) {
    const std::int64_t across = Room(area.left, area.right, width), down = Room(area.top, area.bottom, height);
    return static_cast<std::uint64_t>(across ? across : 1) * static_cast<std::uint64_t>(down ? down : 1);
}

Point RandomPlace::Next(std::size_t monitor, const Rect& area, int width, int height, Point fixed) {
    const std::int64_t across = Room(area.left, area.right, width), down = Room(area.top, area.bottom, height);
    const std::uint64_t columns = across ? static_cast<std::uint64_t>(across) : 1;
    const std::uint64_t rows = down ? static_cast<std::uint64_t>(down) : 1;
    const std::uint64_t places = columns * rows;
    auto at = [&](std::uint64_t index) {
        return Point{across ? static_cast<int>(area.left + static_cast<std::int64_t>(index % columns)) : fixed.x,
                     down ? static_cast<int>(area.top + static_cast<std::int64_t>(index / columns)) : fixed.y};
    };
    if (last_.size() <= monitor) last_.resize(monitor + 1);
    Last& last = last_[monitor];
    // The last place's number among this frame's places, when it is one of them.
    std::uint64_t excluded = places;
    if (last.held && places > 1) {
        const std::int64_t column = across ? std::int64_t{last.at.x} - area.left : 0;
        const std::int64_t row = down ? std::int64_t{last.at.y} - area.top : 0;
        if (column >= 0 && column < static_cast<std::int64_t>(columns) && row >= 0 &&
            row < static_cast<std::int64_t>(rows) && at(static_cast<std::uint64_t>(row) * columns +
                                                         static_cast<std::uint64_t>(column)) == last.at)
            excluded = static_cast<std::uint64_t>(row) * columns + static_cast<std::uint64_t>(column);
    }
    // Uniform over the places other than the last one.
    std::uint64_t index = Below(excluded < places ? places - 1 : places);
    if (index >= excluded) ++index;
    last = {true, at(index)};
    return last.at;
}

}  // namespace engine
