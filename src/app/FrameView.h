// The engine's options as a view of the stored values' model, taken once per frame (and at
// Start): the frames read the model, never a window's controls. Computed here, above both the
// engine and the settings, so that the engine keeps its own plain options and knows no stored
// value's name.
#pragma once
#include "../core/settings/StoredModel.h"
#include "../engine/FlashOptions.h"

#include <string>

namespace app {

// What the main window holds beyond the model: the frame font as its dialog holds it (the
// character height in pixels and the character set, which the stored size in points does not
// keep exactly), and the interval in force (the box's value the last time it lay in its range).
struct MainWindowOwn {
    ui::FontDesc font;
    int intervalMs = 0;
};

engine::FrameOptions FrameOptionsOf(const settings::StoredModel& values, const MainWindowOwn& own);
engine::StartOptions StartOptionsOf(const settings::StoredModel& values);

engine::FrameContent ContentOf(const settings::StoredModel& values);
// The single picture's path; empty while none is chosen.
std::wstring PicturePathOf(const settings::StoredModel& values);
// The mask after (and before) each frame.
engine::MaskOptions MaskOf(const settings::StoredModel& values);
// The hold: the duration value brought into its range (a number still being typed included).
int HoldOf(const settings::StoredModel& values);

}  // namespace app
