// The stored values written as they change, beside the save at exit: a change is stored within
// a second of being made, so a crash, a kill or a power loss costs at most that second. The
// changes of a burst (the digits of a number being typed) are written together, once, and only
// the values that changed; never while a frame is being made or held.
#pragma once
#include "../settings/StoredForm.h"
#include "../ui/Timer.h"

#include <cstdint>
#include <vector>

namespace engine {
class Flasher;
}

namespace app {

class SettingsKeeper {
public:
    // A write comes this long after the last change of a burst, and no later than the longest
    // wait after its first change, so a change is kept within a second however fast they come.
    static constexpr unsigned kQuietMs = 400;
    static constexpr unsigned kLongestMs = 900;

    // Watches the model's values, which the windows write (each through its own protocol).
    SettingsKeeper(std::vector<settings::TStoredForm*> forms, const engine::Flasher& flasher);
    SettingsKeeper(const SettingsKeeper&) = delete;
    SettingsKeeper& operator=(const SettingsKeeper&) = delete;
    ~SettingsKeeper();  // the model no longer tells it of changes

    // A value changed, or a window that held back its choices let them go.
    void Changed();
    // Writes what changed now (the timer's event).
    void WriteChanges();

private:
    void WriteIn(unsigned ms);

    std::vector<settings::TStoredForm*> forms_;
    const engine::Flasher& flasher_;
    ui::Timer timer_;
    std::uint64_t burstStart_ = 0;  // when the burst's first change came, while one is waiting
    bool failureTold_ = false;
};

}  // namespace app
