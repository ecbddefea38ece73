// The mask window's values without Windows: how stored numbers become its choices, the upper
// bound of the interval as the frames take it, and the window's two lines.
#pragma once
#include "../resources/Texts.h"

#include <string>

namespace dialogs {

// The mask's kinds, as the stored "MaskKind" numbers them: none, a pattern made from the frame,
// a picture file.
inline constexpr int kMaskKindCount = 3;
// The mask's duration in milliseconds, as the frame's.
inline constexpr int kLeastMaskMs = 1;
inline constexpr int kLongestMaskMs = 250;
inline constexpr int kDefaultMaskMs = 50;
// The interval's upper bound: 0 for a fixed interval, else within the main window's range.
inline constexpr int kLeastIntervalMax = 300;
inline constexpr int kGreatestIntervalMax = 9999;

// A stored kind that is none of the three is no mask.
int StoredMaskKind(int stored);
// A stored duration is brought into 1..250, as the duration box brings a number set from code.
int StoredMaskMs(int stored);
// A stored upper bound: 0 stays off; below 0 is no bound at all and is off too; any other number
// is brought into 300..9999, as the interval box brings its own.
int StoredIntervalMax(int stored);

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
