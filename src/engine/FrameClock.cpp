/*
 * Waits for a moment on the performance counter and asks the desktop window manager when drawings
 * are seen. HoldTimer sleeps until shortly before the moment, then spins; the lateness of its
 * sleeps is recorded and sets how early later ones should end. Functions that some systems lack
 * are looked up at run time, and a missing one turns into a failure code, a null or a false that
 * the callers can test.
 */
#include "FrameClock.h"

#include "../core/engine/HoldDeadline.h"
#include "../ui/SystemDll.h"

#include <dwmapi.h>

#include <algorithm>

namespace engine {

namespace {

// timeBeginPeriod and timeEndPeriod, loaded only on the systems that need them.
UINT CallWinmm(const char* name, UINT period) {
    static HMODULE winmm = ui::LoadSystemDll(L"winmm.dll");
    auto call = winmm ? reinterpret_cast<UINT(WINAPI*)(UINT)>(GetProcAddress(winmm, name)) : nullptr;
    // A nonzero answer when the call is missing, so HoldTimer does not count the resolution as
    // raised.
    return call ? call(period) : 97 /* TIMERR_NOCANDO */;
}

using DelayFn = LONG(WINAPI*)(BOOLEAN alertable, LARGE_INTEGER* due);
DelayFn NtDelay() {
    static const DelayFn delay = [] {
        HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll ? reinterpret_cast<DelayFn>(GetProcAddress(ntdll, "NtDelayExecution")) : nullptr;
    }();
    return delay;
}

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

}  // namespace

HANDLE SystemHoldTimerCalls::CreateTimer(DWORD flags) {
    return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
}
UINT SystemHoldTimerCalls::BeginPeriod(UINT ms) { return CallWinmm("timeBeginPeriod", ms); }
UINT SystemHoldTimerCalls::EndPeriod(UINT ms) { return CallWinmm("timeEndPeriod", ms); }
bool SystemHoldTimerCalls::CanDelay() { return NtDelay() != nullptr; }
// Calls the pointer unchecked: only for use after CanDelay has returned true.
void SystemHoldTimerCalls::Delay(LARGE_INTEGER& due) { NtDelay()(FALSE, &due); }

HoldTimerCalls& HoldTimerCalls::System() {
    static SystemHoldTimerCalls calls;
    return calls;
}

HoldTimer::HoldTimer(bool threadDelay, ui::SystemCalls<HoldTimerCalls> calls) : calls_(calls) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    frequency_ = std::max<std::int64_t>(f.QuadPart, 1);
    if (threadDelay && calls_->CanDelay()) {
        delay_ = true;
        return;
    }
    timer_.Reset(calls_->CreateTimer(CREATE_WAITABLE_TIMER_HIGH_RESOLUTION));
    highResolution_ = static_cast<bool>(timer_);
    if (!highResolution_) {
        // Older systems: an ordinary timer wakes on the system's tick, 15.6 ms unless raised.
        raised_ = calls_->BeginPeriod(1) == 0;
        timer_.Reset(calls_->CreateTimer(0));
    }
}

HoldTimer::~HoldTimer() {
    if (raised_) calls_->EndPeriod(1);
}

std::int64_t HoldTimer::Now() {
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

void HoldTimer::WaitUntil(std::int64_t when) {
    // Wake early by what the timer has been seen to wake late, up to 1 ms, and spin the rest.
    const std::int64_t spin = SpinMargin(lateWakes_.High(), frequency_);
    std::int64_t now = TimerWait(when - spin);
    // Also covers a sleep that ended early, or was skipped because the moment was too near.
    while (now < when) {
        YieldProcessor();
        now = Now();
    }
}

std::int64_t HoldTimer::TimerWait(std::int64_t wake) {
    std::int64_t now = Now();
    if (wake > now) {
        // With 10,000,000 ticks a second and 50,000 ticks to go, this is 50,000 units of 100 ns,
        // or 5 ms; the bound below is then 1005 ms.
        const std::int64_t hundredNs = (wake - now) * 10000000 / frequency_;
        LARGE_INTEGER due;
        // Negative means relative to now; at least 1 unit, since 0 would be read as an absolute
        // time.
        due.QuadPart = -std::max<std::int64_t>(hundredNs, 1);
        const DWORD bound = static_cast<DWORD>(hundredNs / 10000) + 1000;
        if (delay_) {
            calls_->Delay(due);
        } else if (!timer_ || !SetWaitableTimer(timer_.Get(), &due, 0, nullptr, nullptr, FALSE) ||
                   WaitForSingleObject(timer_.Get(), bound) != WAIT_OBJECT_0) {
            // No usable timer, or the wait ran past its bound: sleep what is left, measured anew
            // and held at 0 or above because a negative number would become a huge DWORD.
            Sleep(static_cast<DWORD>(std::max<std::int64_t>(0, (wake - Now()) * 1000 / frequency_)));
        }
        now = Now();
        lateWakes_.Add(now - wake);
    }
    return now;
}

namespace {

// dwmapi, loaded on first use: systems without it are never composed.
struct Dwm {
    HRESULT(WINAPI* enabled)(BOOL*) = nullptr;
    HRESULT(WINAPI* flush)() = nullptr;
    HRESULT(WINAPI* timing)(HWND, DWM_TIMING_INFO*) = nullptr;
    static const Dwm& Get() {
        static const Dwm dwm = [] {
            Dwm d;
            if (HMODULE m = ui::LoadSystemDll(L"dwmapi.dll")) {
                d.enabled = reinterpret_cast<decltype(d.enabled)>(GetProcAddress(m, "DwmIsCompositionEnabled"));
                d.flush = reinterpret_cast<decltype(d.flush)>(GetProcAddress(m, "DwmFlush"));
                d.timing = reinterpret_cast<decltype(d.timing)>(GetProcAddress(m, "DwmGetCompositionTimingInfo"));
            }
            return d;
        }();
        return dwm;
    }
};

bool Timing(DWM_TIMING_INFO& info) {
    const Dwm& dwm = Dwm::Get();
    info = {};
    info.cbSize = sizeof(info);
    return dwm.timing && SUCCEEDED(dwm.timing(nullptr, &info));
}

}  // namespace

bool DwmCompositor::Composed() {
    const Dwm& dwm = Dwm::Get();
    BOOL on = FALSE;
    // Flush must exist too, so a desktop reported as composed is one that Flush can wait on.
    return dwm.enabled && dwm.flush && SUCCEEDED(dwm.enabled(&on)) && on;
}

double DwmCompositor::RefreshPeriodMs() {
    DWM_TIMING_INFO info;
    // A rate of 60000/1001 gives 1000 * 1001 / 60000, about 16.68 ms; a zero numerator would mean
    // dividing by zero.
    if (Timing(info) && info.rateRefresh.uiNumerator)
        return 1000.0 * info.rateRefresh.uiDenominator / info.rateRefresh.uiNumerator;
    // No compositor: the primary display's own rate.
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    // Windows uses 0 and 1 for the hardware's default rate, which gives no period.
    if (EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1)
        return 1000.0 / mode.dmDisplayFrequency;
    return 0;
}

void DwmCompositor::Flush() {
    if (auto flush = Dwm::Get().flush) flush();
}

bool DwmCompositor::LastPresent(Present& present) {
    DWM_TIMING_INFO info;
    // A zero period is refused too, and present is then left as it was.
    if (!Timing(info) || !info.qpcRefreshPeriod) return false;
    present.vblank = static_cast<std::int64_t>(info.qpcVBlank);
    present.refresh = info.cRefresh;
    present.period = static_cast<std::int64_t>(info.qpcRefreshPeriod);
    return true;
}

}  // namespace engine
