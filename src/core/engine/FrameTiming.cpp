/*
 * Turns measured clock times into a frame schedule, latency estimates and lines of text.
 * IntervalSchedule counts slots from an anchor: Begin sets it, Arrive judges each tick against the
 * next slot, and Delay then says how long to wait for the following one. Both move next_ past lost
 * slots and add them to skipped_, so a slot is counted once. RecentSamples keeps a ring of
 * measurements, and the remaining functions format durations and log records.
 */
#include "FrameTiming.h"

#include "Rounding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

int RefreshCount(double durationMs, double periodMs) {
    // Written as a negated test so that a NaN period gives 1 as well as a zero or negative one.
    if (!(periodMs > 0)) return 1;
    return std::max(1, RoundHalfEven(durationMs / periodMs));
}

void IntervalSchedule::Begin(std::int64_t start, std::int64_t interval) {
    anchor_ = start;
    lastStart_ = start;
    // At least one tick, because Arrive and Delay divide by the interval.
    interval_ = std::max<std::int64_t>(interval, 1);
    next_ = 1;
    skipped_ = 0;
}

void IntervalSchedule::SetInterval(std::int64_t interval) {
    interval = std::max<std::int64_t>(interval, 1);
    // An unchanged interval must leave the anchor alone, or repeated calls would move the slots to
    // wherever the last frame really started.
    if (interval == interval_) return;
    anchor_ = lastStart_;
    interval_ = interval;
    next_ = 1;
}

void IntervalSchedule::Resume(std::int64_t start) {
    // A start no later than the last one changes nothing, so the anchor cannot move backwards
    // here.
    if (start <= lastStart_) return;
    anchor_ = start;
    lastStart_ = start;
    next_ = 1;
}

IntervalSchedule::Beat IntervalSchedule::Arrive(std::int64_t now) {
    const std::int64_t slot = SlotStart(next_);
    if (now < slot - Window()) return {Verdict::Unplanned, now};
    // The slot nearest to now that is not yet taken.
    std::int64_t k = next_;
    // Rounds to the nearest slot, but never to one before next_. With anchor 0, interval 100 and
    // next_ 1, the window is 25 each way: a tick at 130 misses slot 1 and is skipped, one at 160
    // is too early for slot 2 and leaves it open, and one at 180 takes slot 2 with slot 1 counted
    // as skipped.
    if (now > slot) k = std::max(next_, (now - anchor_ + interval_ / 2) / interval_);
    if (now > SlotStart(k) + Window()) {
        skipped_ += k + 1 - next_;
        next_ = k + 1;
        return {Verdict::Skip, now};
    }
    if (now < SlotStart(k) - Window()) {  // between windows: the next tick comes for slot k
        skipped_ += k - next_;
        next_ = k;
        return {Verdict::Skip, now};
    }
    skipped_ += k - next_;
    next_ = k + 1;
    // A tick that comes early within the window still starts its frame at the slot; a late one
    // starts it at once.
    lastStart_ = std::max(now, SlotStart(k));
    return {Verdict::Frame, lastStart_};
}

std::int64_t IntervalSchedule::Delay(std::int64_t now, std::int64_t lead) {
    // The first slot whose window is still open.
    if (now > SlotStart(next_) + Window()) {
        // Division rounded up, giving the first slot whose window has not closed by now. With
        // anchor 0 and interval 100, a now of 230 gives (230 - 25 + 99) / 100 = 3, as slot 2
        // closed at 225.
        const std::int64_t k = (now - Window() - anchor_ + interval_ - 1) / interval_;
        skipped_ += k - next_;
        next_ = k;
    }
    return std::max<std::int64_t>(0, SlotStart(next_) - now - std::max<std::int64_t>(lead, 0));
}

void RecentSamples::Add(std::int64_t value) {
    if (values_.size() < keep_) {
        values_.push_back(value);
    } else {
        // Once the ring is full, at_ marks the oldest value, which is the one replaced.
        values_[at_] = value;
        at_ = (at_ + 1) % keep_;
    }
}

std::int64_t RecentSamples::Median() const {
    if (values_.empty()) return 0;
    // Sorting works on a copy, since the order of values_ tells Add which is oldest. For an even
    // count the upper of the two middle values is returned.
    std::vector<std::int64_t> v = values_;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

std::int64_t RecentSamples::High() const {
    if (values_.empty()) return 0;
    std::vector<std::int64_t> v = values_;
    std::sort(v.begin(), v.end());
    // Leaves out only the single largest value; with two kept this is the smaller, with one it is
    // that value.
    return v[v.size() >= 2 ? v.size() - 2 : 0];
}

std::wstring FrameDurationLine(int durationMs, bool composed, double refreshHz, resources::Language language) {
    using resources::TextId;
    if (!composed || !(refreshHz > 0))
        return resources::Format(resources::Text(TextId::FrameOnScreen, language), {durationMs});
    // The line reports the time the whole refreshes take, not the one asked for: 50 ms at 75 Hz is
    // 3.75 periods, so 4 refreshes and 53 ms.
    const int n = RefreshCount(durationMs, 1000.0 / refreshHz);
    const TextId counted = resources::CountedForm(TextId::RefreshesOne, n, language);
    return resources::Format(resources::Text(TextId::FrameAtRefreshRate, language),
                             {RoundHalfEven(refreshHz), RoundHalfEven(n * 1000.0 / refreshHz), n,
                              resources::Text(counted, language)});
}

std::string TimingLogHeader() {
    return "frame,method,monitors,asked_ms,up_ms,down_ms,achieved_ms,refreshes,picture_wait_ms,flash_wait_ms,"
           "mask_asked_ms,mask_up_ms,mask_down_ms,mask_achieved_ms,mask_refreshes,before_up_ms,before_down_ms\r\n";
}

std::string TimingLogLine(const FrameRecord& r) {
    char line[400];
    // Left empty, these give blank columns. A wait of 0 is still written, as 0.000; only a
    // negative one means none.
    char refreshes[16] = "";
    char waited[32] = "";
    char held[32] = "";
    if (r.refreshes > 0) std::snprintf(refreshes, sizeof refreshes, "%d", r.refreshes);
    // A frame late for its picture says by how much.
    if (r.pictureWaitMs >= 0) std::snprintf(waited, sizeof waited, "%.3f", r.pictureWaitMs);
    // A flash held back so that no more than three start in a second says for how long.
    if (r.flashWaitMs >= 0) std::snprintf(held, sizeof held, "%.3f", r.flashWaitMs);
    std::snprintf(line, sizeof line, "%lld,%s,%d,%d,%.3f,%.3f,%.3f,%s,%s,%s\r\n", r.frame,
                  r.window ? "window" : "screen", r.monitors, r.askedMs, r.upMs, r.downMs, r.downMs - r.upMs,
                  refreshes, waited, held);
    // The mask's columns, empty for a frame without one.
    char mask[200] = ",,,,,,";
    if (r.maskMs > 0) {
        // The single comma in `before` stands for two blank columns, so the line keeps the
        // header's column count when no mask came before the frame.
        char maskRefreshes[16] = "", before[80] = ",";
        if (r.maskRefreshes > 0) std::snprintf(maskRefreshes, sizeof maskRefreshes, "%d", r.maskRefreshes);
        if (r.maskBefore) std::snprintf(before, sizeof before, "%.3f,%.3f", r.beforeUpMs, r.beforeDownMs);
        std::snprintf(mask, sizeof mask, "%d,%.3f,%.3f,%.3f,%s,%s", r.maskMs, r.maskUpMs, r.maskDownMs,
                      r.maskDownMs - r.maskUpMs, maskRefreshes, before);
    }
    std::string out(line, std::strlen(line) - 2);  // without its CR LF
    out += ',';
    out += mask;
    out += "\r\n";
    return out;
}

}  // namespace engine
