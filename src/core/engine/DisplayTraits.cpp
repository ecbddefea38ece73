#include "DisplayTraits.h"

namespace engine {

namespace {
// A timer this late spends most of a millisecond spinning at the end of every hold.
constexpr double kLateTimerMs = 0.4;
// The delay is taken only when it wakes clearly sooner: a few tenths of a millisecond is the
// spread of either way's wakes on an idle machine.
constexpr double kDelayGainMs = 0.3;
}  // namespace

bool DelayWorthMeasuring(double timerLateMs) { return timerLateMs >= kLateTimerMs; }

DisplayTraits ChooseDisplayTraits(const DisplayReport& report) {
    DisplayTraits traits;
    traits.queuesDrawing = !report.composed;
    traits.copiesInBands = !report.composed;
    traits.waitByDelay = DelayWorthMeasuring(report.timerLateMs) && report.delayLateMs >= 0 &&
                         report.delayLateMs + kDelayGainMs <= report.timerLateMs;
    return traits;
}

}  // namespace engine
