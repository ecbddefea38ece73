// The option windows' values without Windows: the global hotkey from the hotkey box's value,
// how stored numbers become the windows' choices, and the picture's cell from the marked ones.
#pragma once
#include "../engine/PictureRules.h"
#include "../settings/StoredModel.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dialogs {

// The hotkey box's value: the key's virtual-key code in the low byte and its modifier flags
// (shift 1, control 2, alt 4, extended key 8) in the next one.
inline constexpr int kHotKeyShift = 0x01;
inline constexpr int kHotKeyControl = 0x02;
inline constexpr int kHotKeyAlt = 0x04;
inline constexpr int kHotKeyExtended = 0x08;

// The system-wide registration of a hotkey: modifier flags (alt 1, control 2, shift 4) and the
// virtual-key code.
inline constexpr unsigned kModAlt = 0x0001;
inline constexpr unsigned kModControl = 0x0002;
inline constexpr unsigned kModShift = 0x0004;
struct HotKeyCombo {
    unsigned modifiers = 0;
    unsigned key = 0;
    bool operator==(const HotKeyCombo&) const = default;
};

// The stored values' repairs (StoredModel.h), by the names the windows know them by.
using settings::ChoiceOrDefault;
using settings::ClampSwitch;
using settings::IsHotKeyValue;
using settings::kFullOpacity;
using settings::kLeastOpacity;
using settings::kOpacityStep;
using settings::StoredOpacity;
// The registration for a box value; none for 0 and for a value the box cannot hold.
std::optional<HotKeyCombo> HotKeyFromValue(int value);
// The combination as people write it, "Ctrl+Alt+F9": keyName names the key itself.
std::wstring HotKeyText(int value, std::wstring_view keyName);

// A typed opacity: brought into the range, then to the nearest step (a half upward).
int TypedOpacity(int typed);

// The picture position window's nine cells, 1..9 row by row from the top left: whether each is
// marked.
using CellMarks = std::array<bool, 9>;
// The cell the picture goes to: the marked cell's column and row. Should several be marked (only
// code can do that), the rightmost column and the lowest row win; with none, the top left.
engine::PictureCell CellOfMarks(const CellMarks& marks);

}  // namespace dialogs
