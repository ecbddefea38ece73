#include "SettingsKeeper.h"

#include "../engine/Flasher.h"
#include "../ui/Error.h"

#include <algorithm>
#include <utility>

namespace app {

SettingsKeeper::SettingsKeeper(std::vector<settings::TStoredForm*> forms, const engine::Flasher& flasher)
    : forms_(std::move(forms)), flasher_(flasher) {
    timer_.OnTimer = [this] { WriteChanges(); };
    settings::Model().OnChange = [this](settings::ValueId) { Changed(); };
}

SettingsKeeper::~SettingsKeeper() { settings::Model().OnChange = nullptr; }

void SettingsKeeper::WriteIn(unsigned ms) {
    try {
        timer_.Restart(std::max(ms, 1u));
        timer_.SetEnabled(true);
    } catch (const ui::Error&) {
        // No timer to be had: written at once rather than lost.
        timer_.SetEnabled(false);
        if (!flasher_.InFrame()) WriteChanges();
    }
}

void SettingsKeeper::Changed() {
    const std::uint64_t now = GetTickCount64();
    if (!timer_.Enabled()) burstStart_ = now;
    const std::uint64_t last = burstStart_ + kLongestMs;
    WriteIn(static_cast<unsigned>(now >= last ? 0 : std::min<std::uint64_t>(kQuietMs, last - now)));
}

void SettingsKeeper::WriteChanges() {
    timer_.SetEnabled(false);
    // No message loop runs inside a frame, but a write must never lengthen one.
    if (flasher_.InFrame()) return WriteIn(kQuietMs);
    for (settings::TStoredForm* form : forms_) {
        try {
            // A window that may yet cancel its choices writes nothing: its closing is a change.
            form->SaveChanges();
        } catch (...) {
            // Told once a run; the exit's save tries again, as does the next change.
            if (!std::exchange(failureTold_, true)) ui::ShowError(ui::MessageOf(std::current_exception()));
        }
    }
}

}  // namespace app
