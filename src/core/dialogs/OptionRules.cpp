#include "OptionRules.h"

#include <algorithm>

namespace dialogs {

std::optional<HotKeyCombo> HotKeyFromValue(int value) {
    if (value == 0 || !IsHotKeyValue(value)) return std::nullopt;
    const int flags = value >> 8;
    HotKeyCombo combo;
    combo.key = static_cast<unsigned>(value & 0xFF);
    // The box's flags and the registration's differ in order: shift and alt trade places.
    if (flags & kHotKeyShift) combo.modifiers |= kModShift;
    if (flags & kHotKeyControl) combo.modifiers |= kModControl;
    if (flags & kHotKeyAlt) combo.modifiers |= kModAlt;
    return combo;
}

std::wstring HotKeyText(int value, std::wstring_view keyName) {
    const int flags = value >> 8;
    std::wstring text;
    if (flags & kHotKeyControl) text += L"Ctrl+";
    if (flags & kHotKeyShift) text += L"Shift+";
    if (flags & kHotKeyAlt) text += L"Alt+";
    text += keyName;
    return text;
}

int TypedOpacity(int typed) {
    const int within = std::clamp(typed, kLeastOpacity, kFullOpacity);
    // Half a step is 2 in whole numbers: 12 becomes 14 / 5 * 5 = 10, and 13 becomes 15.
    return (within + kOpacityStep / 2) / kOpacityStep * kOpacityStep;
}

engine::PictureCell CellOfMarks(const CellMarks& marks) {
    engine::PictureCell cell;
    for (int i = 0; i < 9; ++i) {
        if (!marks[static_cast<std::size_t>(i)]) continue;
        // Column and row grow separately, so marks at indexes 2 and 6 give column 2, row 2, a cell
        // that neither marks.
        cell.column = std::max(cell.column, static_cast<engine::CellColumn>(i % 3));
        cell.row = std::max(cell.row, static_cast<engine::CellRow>(i / 3));
    }
    return cell;
}

}  // namespace dialogs
