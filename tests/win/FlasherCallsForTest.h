// The Flasher's calls as a test sets them (see core/ui/SystemCalls.h): monitors laid over the
// real screen, a hold that looks at the screen instead of waiting, a fake compositor with its
// own clock; whatever is left unset is the system's. In force for the object's lifetime, so a
// fixture's member covers its tests and puts the system's back by itself.
#pragma once
#include "app/Main.h"
#include "app/Startup.h"
#include "engine/Flasher.h"

#include <functional>
#include <vector>

namespace testing_support {

class FlasherCallsForTest : public engine::SystemFlasherCalls {
public:
    FlasherCallsForTest() : scope_(*this) {}
    FlasherCallsForTest(const FlasherCallsForTest&) = delete;
    FlasherCallsForTest& operator=(const FlasherCallsForTest&) = delete;

    std::function<std::vector<engine::Monitor>(bool everyMonitor)> monitors;
    std::function<void(int ms)> hold;  // instead of the timed wait; the frame is taken away after
    engine::Compositor* compositor = nullptr;
    engine::FrameClock* clock = nullptr;

    std::vector<engine::Monitor> Monitors(bool everyMonitor) override {
        return monitors ? monitors(everyMonitor) : SystemFlasherCalls::Monitors(everyMonitor);
    }
    engine::Compositor& Composition() override { return compositor ? *compositor : SystemFlasherCalls::Composition(); }
    engine::FrameClock& Clock(engine::HoldTimer& timer) override { return clock ? *clock : timer; }
    void Hold(engine::FrameClock& on, std::int64_t until, int ms) override {
        if (hold) hold(ms);
        else SystemFlasherCalls::Hold(on, until, ms);
    }

private:
    ui::ScopedCalls<engine::FlasherCalls> scope_;
};

// The monitors changed while flashing: the main window hears it as the system would tell it.
inline void DisplayChanged() {
    SendMessageW(app::ProgramWindows().main->Handle(), WM_DISPLAYCHANGE, 32,
                 MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
}

}  // namespace testing_support
