// The mask window's values without Windows: how stored numbers become its choices, the upper
// bound of the interval as the frames take it, and the window's two lines.
#pragma once
#include "../resources/Texts.h"
#include "../settings/StoredModel.h"

#include <string>

namespace dialogs {

// The stored values' repairs (StoredModel.h), by the names the window knows them by.
using settings::kMaskKindCount;
using settings::StoredIntervalMax;
using settings::StoredMaskKind;

// What the frames are told: 0 while the interval is fixed, else the bound, never below the
// interval. The bound the user set is kept as it is, so that a longer interval chosen later
// and then shortened again finds the spread the user asked for.
int IntervalMaxForFrames(int intervalMs, int intervalMax);

// What a mask of `durationMs` really lasts on the primary monitor, composed at `refreshHz` (or
// not composed at all): on a composed display, a whole number of refreshes.
std::wstring MaskDurationLine(int durationMs, bool composed, double refreshHz, resources::Language language);
// When the frames come: every `intervalMs`, or at random between it and the bound.
std::wstring IntervalLine(int intervalMs, int intervalMax, resources::Language language);

}  // namespace dialogs
