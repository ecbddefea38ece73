#include "MaskRules.h"

#include "../engine/FrameTiming.h"
#include "../engine/Rounding.h"

#include <algorithm>

namespace dialogs {

using resources::TextId;

int IntervalMaxForFrames(int intervalMs, int intervalMax) {
    const int bound = StoredIntervalMax(intervalMax);
    return bound == 0 ? 0 : std::max(bound, intervalMs);
}

std::wstring MaskDurationLine(int durationMs, bool composed, double refreshHz, resources::Language language) {
    if (!composed || !(refreshHz > 0))
        return resources::Format(resources::Text(TextId::MaskOnScreen, language), {durationMs});
    const int n = engine::RefreshCount(durationMs, 1000.0 / refreshHz);
    const TextId counted = resources::CountedForm(TextId::RefreshesOne, n, language);
    return resources::Format(resources::Text(TextId::MaskAtRefreshRate, language),
                             {engine::RoundHalfEven(refreshHz), engine::RoundHalfEven(n * 1000.0 / refreshHz), n,
                              resources::Text(counted, language)});
}

std::wstring IntervalLine(int intervalMs, int intervalMax, resources::Language language) {
    const int bound = StoredIntervalMax(intervalMax);
    if (bound == 0) return resources::Format(resources::Text(TextId::IntervalFixedLine, language), {intervalMs});
    if (bound <= intervalMs)
        return resources::Format(resources::Text(TextId::IntervalBoundBelowLine, language), {intervalMs});
    return resources::Format(resources::Text(TextId::IntervalSpreadLine, language), {intervalMs, bound});
}

}  // namespace dialogs
