// The random order for any count and seed, and any change of the list between rounds: every
// item once per round, and never the same item twice in a row where one round ends and the next
// begins (when there are two or more).
#include "FuzzTarget.h"
#include "core/engine/RandomOrder.h"

#include <stdexcept>
#include <vector>

VISTREL_FUZZ_TARGET(random_order_fuzz) {
    fuzz::Input in(data, size);
    engine::RandomOrder order(in.Take<std::uint32_t>());
    for (int list = 0; list < 3; ++list) {
        // Mostly short lists, now and then a long one (a folder of a couple of thousand pictures).
        std::size_t count = in.Take<std::uint8_t>();
        if (in.Take<std::uint8_t>() & 0x80) count *= 8;
        order.Reset(count);
        FUZZ_CHECK(order.Count() == count);
        if (count == 0) {
            if (list != 0) continue;  // once is enough: the exception is slow to throw
            bool refused = false;
            try {
                order.Next();
            } catch (const std::out_of_range&) {
                refused = true;
            }
            FUZZ_CHECK(refused);
            continue;
        }
        const int rounds = 1 + in.Take<std::uint8_t>() % 4;
        std::size_t previous = count;  // none yet in this list
        for (int round = 0; round < rounds; ++round) {
            std::vector<bool> seen(count, false);
            for (std::size_t i = 0; i < count; ++i) {
                const std::size_t item = order.Next();
                FUZZ_CHECK(item < count && !seen[item]);
                seen[item] = true;
                if (i == 0 && count >= 2 && previous < count) FUZZ_CHECK(item != previous);
                previous = item;
            }
        }
        // A list cut short part-way through a round starts a new round of its own.
        const std::size_t taken = in.Take<std::uint8_t>() % count;
        for (std::size_t i = 0; i < taken; ++i) order.Next();
    }
    return 0;
}
