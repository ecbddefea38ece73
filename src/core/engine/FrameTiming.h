// The arithmetic of a frame's time: how many refreshes of a composed display it lasts, the
// interval's schedule, the running estimates of latencies the hold makes up for, the options
// window's line and the timing log's lines. Portable: times are counts of a clock the caller
// reads, in whatever ticks it counts.
#pragma once
#include "../resources/Texts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The whole refreshes a frame of `durationMs` is shown for on a display refreshing every
// `periodMs`: the nearest count, and never none (a frame that is never presented is not seen).
int RefreshCount(double durationMs, double periodMs);

// Frames start at Start + k x Interval whatever each tick cost. A frame starts within a quarter
// interval of its slot or not at all: a tick that comes later than that (a tick overran, the
// machine was busy) skips the beat, so frames never come in a burst to catch up.
class IntervalSchedule {
public:
    // Flashing went on at `start`; the first frame's slot is one interval later.
    void Begin(std::int64_t start, std::int64_t interval);
    // The interval the user set now; a change re-anchors the schedule at the last frame's start.
    void SetInterval(std::int64_t interval);

    enum class Verdict {
        Frame,     // draw a frame, starting at `start`
        Skip,      // too late for every slot: no frame this time
        Unplanned  // before the next slot's window (a caller's own tick): draw now, plan unchanged
    };
    struct Beat {
        Verdict verdict;
        std::int64_t start;  // when the frame should start (never before `now`)
    };
    // A tick arrived at `now`.
    Beat Arrive(std::int64_t now);
    // After the tick at `now`: how long until the next tick should arrive (at least 0). Slots
    // whose window has passed are skipped. `lead` asks for the tick that much early, for a
    // timer measured to come late.
    std::int64_t Delay(std::int64_t now, std::int64_t lead = 0);

    std::int64_t Interval() const { return interval_; }
    std::int64_t Skipped() const { return skipped_; }
    std::int64_t SlotStart(std::int64_t k) const { return anchor_ + k * interval_; }
    // A frame held back past its slot started at `start`: the next ones keep the interval from it.
    void Resume(std::int64_t start);

private:
    std::int64_t Window() const { return interval_ / 4; }
    std::int64_t anchor_ = 0, interval_ = 1;
    std::int64_t next_ = 1;        // the slot the next frame belongs to
    std::int64_t lastStart_ = 0;   // the last frame's start
    std::int64_t skipped_ = 0;
};

// The last few measurements of a latency, for a hold that makes up for it: a typical value that
// one stray measurement does not move.
class RecentSamples {
public:
    explicit RecentSamples(std::size_t keep = 15) : keep_(keep) {}
    void Add(std::int64_t value);
    bool Empty() const { return values_.empty(); }
    // The median of what is kept (0 when nothing is).
    std::int64_t Median() const;
    // A value that few of the kept ones exceed (the second largest of 15: about the 90th
    // percentile).
    std::int64_t High() const;

private:
    std::size_t keep_;
    std::vector<std::int64_t> values_;
    std::size_t at_ = 0;
};

// The options window's line: what a frame of `durationMs` really lasts on the primary monitor,
// composed at `refreshHz` (or not composed at all), in the language given.
std::wstring FrameDurationLine(int durationMs, bool composed, double refreshHz,
                               resources::Language language = resources::Language::Russian);

// One frame as the timing log records it.
struct FrameRecord {
    long long frame = 0;       // counted from 1 over the program's run
    bool window = false;       // shown in a window of its own (else drawn on the screen)
    int monitors = 1;
    int askedMs = 0;
    double upMs = 0, downMs = 0;  // the counter's time when it was up and taken away
    int refreshes = 0;            // when composed, else 0
    double pictureWaitMs = -1;    // how long the frame waited for its picture to be decoded; < 0 none
    double flashWaitMs = -1;      // how long a flash was held back by the rule of three; < 0 none
    // The mask after the frame (maskMs 0: none), and the one before it when asked: the same
    // counter's times when each was up and when it was taken away.
    int maskMs = 0;
    double maskUpMs = 0, maskDownMs = 0;
    int maskRefreshes = 0;
    bool maskBefore = false;
    double beforeUpMs = 0, beforeDownMs = 0;
};
// The log's header and its line for one frame (CSV, each ending in CR LF).
std::string TimingLogHeader();
std::string TimingLogLine(const FrameRecord& r);

}  // namespace engine
