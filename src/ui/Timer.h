// A timer on its own message-only window, so its events come through every message loop,
// modal ones included.
#pragma once
#include "Win.h"
#include "../core/ui/SystemCalls.h"

#include <functional>

namespace ui {

// The system call that starts a timer (see SystemCalls.h); tests make it run out of timers.
class TimerCalls {
public:
    virtual ~TimerCalls() = default;
    virtual UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms) = 0;
    static TimerCalls& System();
};
class SystemTimerCalls : public TimerCalls {
public:
    UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT ms) override;
};

class Timer {
public:
    explicit Timer(SystemCalls<TimerCalls> calls = {});
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    UINT Interval() const { return interval_; }
    // A different interval restarts the count of an enabled timer; the same one changes nothing.
    void SetInterval(UINT interval);
    // Counts `interval` afresh from now, even when it is the interval the timer has.
    void Restart(UINT interval);

    std::function<void()> OnTimer;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void Update();

    SystemCalls<TimerCalls> calls_;
    HWND hwnd_ = nullptr;
    bool enabled_ = false;
    bool running_ = false;
    UINT interval_ = 1000;
};

}  // namespace ui
