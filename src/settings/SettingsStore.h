// The per-user settings key and the way every window loads and saves its values through it.
#pragma once
#include "Registry.h"
#include "ValueRules.h"

#include <functional>

namespace settings {

// Loads a window's values: nothing happens without the key; with it, read(registry) applies
// each value that exists. A value of the wrong kind ends the load with its error.
void Load(const std::function<void(TRegistry&)>& read);
// Saves a window's values: nothing is written when the key cannot be opened (no message).
void Save(const std::function<void(TRegistry&)>& write);

// The screen's vertical pixels per inch, for font sizes.
int ScreenPixelsPerInch();

}  // namespace settings
