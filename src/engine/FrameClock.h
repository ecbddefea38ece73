// The clock a frame's hold is measured and waited on, and the desktop compositor that decides
// when a drawing is seen. Each is one seam: tests put a fake compositor with its own clock in
// their place.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "../core/engine/FrameTiming.h"
#include "../core/ui/SystemCalls.h"

#include <cstdint>

namespace engine {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual std::int64_t Now() = 0;  // in ticks of Frequency() a second
    virtual std::int64_t Frequency() = 0;
    // Returns at `when` (at once when it has passed).
    virtual void WaitUntil(std::int64_t when) = 0;
    // Returns at about `when`, as the system's timer wakes: for waits whose exact end nobody
    // sees, which need not pay for being exact.
    virtual void WaitAbout(std::int64_t when) { WaitUntil(when); }
};

class Compositor {
public:
    virtual ~Compositor() = default;
    // Whether the desktop is composed now: a drawing is seen from the compositor's next present.
    virtual bool Composed() = 0;
    // The primary monitor's refresh period in ms (0 when unknown).
    virtual double RefreshPeriodMs() = 0;
    // Returns once the compositor has presented what was drawn before the call.
    virtual void Flush() = 0;
    // The last present on the compositor's clock: its vertical blank (in the frame clock's
    // ticks), the refresh's number and the period. False when the compositor does not say.
    struct Present {
        std::int64_t vblank = 0;
        std::uint64_t refresh = 0;
        std::int64_t period = 0;
    };
    virtual bool LastPresent(Present& present) = 0;
};

// The system calls of the hold's clock (see SystemCalls.h); tests play an older system with them,
// count what is raised, or take the thread's delay away to wait on the timers wherever they run.
class HoldTimerCalls {
public:
    virtual ~HoldTimerCalls() = default;
    virtual HANDLE CreateTimer(DWORD flags) = 0;  // a waitable timer with all access, or null
    virtual UINT BeginPeriod(UINT ms) = 0;         // 0 when raised
    virtual UINT EndPeriod(UINT ms) = 0;
    // The thread's own delay (NtDelayExecution), where the system has one.
    virtual bool CanDelay() = 0;
    virtual void Delay(LARGE_INTEGER& due) = 0;
    static HoldTimerCalls& System();
};
class SystemHoldTimerCalls : public HoldTimerCalls {
public:
    HANDLE CreateTimer(DWORD flags) override;
    UINT BeginPeriod(UINT ms) override;
    UINT EndPeriod(UINT ms) override;
    bool CanDelay() override;
    void Delay(LARGE_INTEGER& due) override;
};

// The hold's clock: the performance counter, and a high-resolution waitable timer where the
// system has one (Windows 10 1803 on); elsewhere an ordinary waitable timer with the system's
// timer resolution raised to 1 ms for as long as this object lives (from Start to Stop). The
// last ~1 ms of a wait is spun on the counter, as far as the timer is measured to wake late.
// With `threadDelay` it waits by delaying the thread instead, and makes no timer: for a system
// whose waitable timers are served in whole milliseconds (0.9 ms late at the median where it was
// measured, so the spin ran most of that millisecond) while a delay wakes within about 0.2 ms.
// Start measures which (DisplayTraits).
class HoldTimer : public FrameClock {
public:
    explicit HoldTimer(bool threadDelay = false, ui::SystemCalls<HoldTimerCalls> calls = {});
    HoldTimer(const HoldTimer&) = delete;
    HoldTimer& operator=(const HoldTimer&) = delete;
    ~HoldTimer() override;

    std::int64_t Now() override;
    std::int64_t Frequency() override { return frequency_; }
    void WaitUntil(std::int64_t when) override;
    void WaitAbout(std::int64_t when) override { TimerWait(when); }

    bool HighResolution() const { return highResolution_; }
    bool RaisedResolution() const { return raised_; }
    bool ThreadDelay() const { return delay_; }

private:
    // Waits on the timer alone until about `wake`; the counter's time when it woke.
    std::int64_t TimerWait(std::int64_t wake);
    ui::SystemCalls<HoldTimerCalls> calls_;
    ui::UniqueKernelObject timer_;
    bool delay_ = false;  // waiting by the thread's own delay
    std::int64_t frequency_ = 1;
    bool highResolution_ = false;
    bool raised_ = false;
    RecentSamples lateWakes_;  // how late the timer woke, in counter ticks
};

// The desktop window manager, where the system has one; not composed elsewhere.
class DwmCompositor : public Compositor {
public:
    bool Composed() override;
    double RefreshPeriodMs() override;
    void Flush() override;
    bool LastPresent(Present& present) override;
};

}  // namespace engine
