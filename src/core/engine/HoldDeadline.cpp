/*
 * Works out, in clock ticks, when a hold ends and how it is measured afterwards. A composed plan
 * carries a refresh count, which RefreshesShown falls back on.
 */
#include "HoldDeadline.h"

#include "FrameTiming.h"

#include <algorithm>

namespace engine {

HoldPlan PlanHold(int ms, std::int64_t frequency, std::int64_t seen, std::int64_t removal) {
    HoldPlan plan;
    plan.up = seen;
    plan.removeAt = seen + ms * frequency / 1000 - removal;
    return plan;
}

HoldPlan PlanComposedHold(int ms, std::int64_t frequency, std::int64_t vblank, std::int64_t period,
                          std::int64_t removal) {
    HoldPlan plan;
    plan.up = vblank;
    plan.refreshes = RefreshCount(ms, frequency > 0 ? period * 1000.0 / frequency : 0);
    // Midway through the last refresh: with 3 refreshes of 16 ticks, 5 * 16 / 2 = 40, between 32
    // and 48. Multiplying before halving keeps odd periods exact.
    plan.removeAt = vblank + (2 * plan.refreshes - 1) * period / 2 - removal;
    return plan;
}

std::int64_t PeriodTicks(double periodMs, std::int64_t frequency) {
    return periodMs > 0 ? static_cast<std::int64_t>(periodMs * frequency / 1000) : 0;
}

int RefreshesShown(const HoldPlan& plan, bool numbered, std::uint64_t shown, std::uint64_t gone) {
    return numbered ? static_cast<int>(gone - shown) : plan.refreshes;
}

std::int64_t SpinMargin(std::int64_t lateWake, std::int64_t frequency) {
    // The upper bound is one millisecond in ticks.
    return std::clamp<std::int64_t>(lateWake, 0, frequency / 1000);
}

}  // namespace engine
