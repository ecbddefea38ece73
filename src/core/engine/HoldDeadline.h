// When a held frame is seen and when it is taken away, on the frame clock (in its ticks,
// `frequency` a second). The Windows side only waits until these moments and calls.
#pragma once
#include <cstdint>

namespace engine {

struct HoldPlan {
    std::int64_t up = 0;        // when the frame is seen
    std::int64_t removeAt = 0;  // when its removal begins
    int refreshes = 0;          // on a composed display, the whole refreshes it lasts; else 0
};

// A display that shows a drawing as soon as it is made: seen at `seen`, taken away `ms` later,
// less what taking it away has been taking (`removal`), so that it is gone at the deadline.
HoldPlan PlanHold(int ms, std::int64_t frequency, std::int64_t seen, std::int64_t removal);

// A composed display: seen from the present at `vblank`, for the whole refreshes of `period`
// nearest to `ms`; taken away midway through the last of them, less `removal`, so that the
// present after it shows the screen put back.
HoldPlan PlanComposedHold(int ms, std::int64_t frequency, std::int64_t vblank, std::int64_t period,
                          std::int64_t removal);

// A refresh period in clock ticks, from one in milliseconds (0 when unknown).
std::int64_t PeriodTicks(double periodMs, std::int64_t frequency);

// The refreshes a composed frame lasted: between the present that showed it and the one that
// took it away, when the compositor numbers them; else as planned.
int RefreshesShown(const HoldPlan& plan, bool numbered, std::uint64_t shown, std::uint64_t gone);

// How much of a wait's end is spun on the counter rather than left to a timer: what the timer
// has been seen to wake late (`lateWake`, a high percentile), never below 0 nor above 1 ms.
std::int64_t SpinMargin(std::int64_t lateWake, std::int64_t frequency);

}  // namespace engine
