/*
 * Turns the WM_TIMER messages of a hidden message-only window into calls of OnTimer. The setters
 * record what is wanted, then Update compares it with running_, which tells whether a system timer
 * is set, and sets or kills that timer. Proc finds its object through the window's user data.
 */
#include "Timer.h"

#include "Application.h"
#include "Error.h"

namespace ui {

namespace {
constexpr wchar_t kTimerClass[] = L"VistrelTimer";
constexpr UINT_PTR kTimerId = 1;
}  // namespace

UINT_PTR SystemTimerCalls::SetTimer(HWND window, UINT_PTR id, UINT ms) {
    return ::SetTimer(window, id, ms, nullptr);
}

TimerCalls& TimerCalls::System() {
    static SystemTimerCalls calls;
    return calls;
}

Timer::Timer(SystemCalls<TimerCalls> calls) : calls_(calls) {
    HINSTANCE inst = Application::Instance().InstanceHandle();
    Application::Instance().RegisterWindowClass(kTimerClass, &Timer::Proc);
    hwnd_ = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
    if (!hwnd_) throw Error(resources::MessageId::WindowNotCreated);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Timer::~Timer() {
    if (running_) KillTimer(hwnd_, kTimerId);
    if (hwnd_) DestroyWindow(hwnd_);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Update();
}

void Timer::SetInterval(UINT interval) {
    if (interval == interval_) return;
    interval_ = interval;
    Update();
}

void Timer::Restart(UINT interval) {
    interval_ = interval;
    // Unlike SetInterval there is no equality test, since setting a running timer again is what
    // restarts its count.
    Update();
}

void Timer::Update() {
    // An interval of 0 stops the timer but leaves enabled_ set, so a later SetInterval(500) starts
    // it again.
    const bool run = enabled_ && interval_ != 0;
    // A running timer set again is replaced by the system, so it is not killed first: the frame
    // tick sets it every frame, and under Wine each call is a round trip to its server.
    if (running_ && !run) {
        KillTimer(hwnd_, kTimerId);
        running_ = false;
    }
    if (run) {
        if (calls_->SetTimer(hwnd_, kTimerId, interval_) == 0) {
            if (running_) KillTimer(hwnd_, kTimerId);
            running_ = false;
            // Cleared before the throw, so a later SetEnabled(true) tries again instead of
            // returning early as unchanged.
            enabled_ = false;
            throw Error(resources::MessageId::NoTimerAvailable);
        }
        running_ = true;
    }
}

LRESULT CALLBACK Timer::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTimerId) {
        auto* self = reinterpret_cast<Timer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        // KillTimer leaves a WM_TIMER already queued, so running_ is tested to drop a late tick.
        if (self && self->running_ && self->OnTimer) Guarded(self->OnTimer);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace ui
