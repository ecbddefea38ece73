// The per-user settings key and the way every window loads and saves its values through it.
#pragma once
#include "Registry.h"
#include "../core/settings/ValueRules.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace settings {

// Applies a window's values from the open key (read) or writes them from its controls (write).
using ValuesFn = std::function<void(TRegistry&)>;

// Loads a window's values: nothing happens without the key; with it, read(registry) applies
// each value that exists. A value of the wrong kind ends the load with its error; write is the
// window's save, which tells the store how the values left at their defaults then stand, so
// that the save at exit keeps the user's stored ones unless they were changed (see Save).
void Load(const ValuesFn& read, const ValuesFn& write);
// Saves a window's values: nothing is written when the key cannot be opened (no message).
// After a load that ended at a value of the wrong kind, that value is written (repaired) and
// those after it only when they differ from what the load left or are not stored yet.
void Save(const ValuesFn& write, const std::function<bool(const WrittenValue&)>& only = {});
// Values put into the windows from elsewhere since their loads (an imported settings file): each
// is saved at exit as it stands, like a value the user changed.
void ValuesReplaced(const std::vector<std::wstring>& names);
// A stored integer read ahead of the windows' loads, for what must be known before any window
// is made; none when it is not stored or is of a wrong kind (the window that owns the value
// reports that at its own load).
std::optional<std::int32_t> PeekInteger(const std::wstring& name);

}  // namespace settings
