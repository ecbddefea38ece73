// A timer on its own message-only window, so its events come through every message loop,
// modal ones included.
#pragma once
#include "Win.h"

#include <functional>

namespace ui {

class Timer {
public:
    Timer();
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

    // The system call that starts a timer; tests replace it to run out of timers.
    using SetTimerFn = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
    static SetTimerFn SetTimerCall;

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    void Update();

    HWND hwnd_ = nullptr;
    bool enabled_ = false;
    bool running_ = false;
    UINT interval_ = 1000;
};

}  // namespace ui
