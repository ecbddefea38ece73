/*
 * Repairs stored numbers, looks values up in the table of lines and holds the present values.
 * Table and model are both indexed by ValueId, so the enum and the lines must keep one order,
 * which a compile-time check enforces. Repaired makes a stored number usable, while Set takes a
 * value as it is. Reset goes through Set, so the listener hears of defaults too.
 */
#include "StoredModel.h"

#include "../resources/Languages.h"

#include <algorithm>

namespace settings {

using G = Group;
using resources::TextId;

int ClampSwitch(int stored) { return std::clamp(stored, 0, 1); }

int ChoiceOrDefault(int stored, int count, int fallback) { return stored >= 0 && stored < count ? stored : fallback; }

int ChoiceOfTwo(int stored) { return ChoiceOrDefault(stored, 2, 0); }

int LanguageOrFirst(int stored) { return ChoiceOrDefault(stored, resources::kLanguageCount, 0); }

int StoredMaskKind(int stored) { return ChoiceOrDefault(stored, kMaskKindCount, 0); }

int StoredIntervalMax(int stored) {
    if (stored <= 0) return 0;
    return std::clamp(stored, kIntervalRange.least, kIntervalRange.most);
}

int StoredOpacity(int stored) {
    // An opacity between two steps is not rounded: 42 gives 100.
    return stored >= kLeastOpacity && stored <= kFullOpacity && stored % kOpacityStep == 0 ? stored : kFullOpacity;
}

bool IsHotKeyValue(int value) {
    // The low byte is the key and the next one its flags, so 0x0100, flags without a key, is
    // refused.
    return value >= 0 && value <= 0xFFFF && (value >> 8) <= 0x0F && (value == 0 || (value & 0xFF) != 0);
}

int HotKeyOrNone(int stored) { return IsHotKeyValue(stored) ? stored : 0; }

namespace {
constexpr bool LinesInIdOrder() {
    if (std::size(kStoredLines) != static_cast<std::size_t>(ValueId::Count)) return false;
    for (std::size_t i = 0; i < std::size(kStoredLines); ++i)
        if (static_cast<std::size_t>(kStoredLines[i].id) != i) return false;
    return true;
}
static_assert(LinesInIdOrder(), "every value has its line, in the order of ValueId");

Value ZeroOf(Kind kind) { return kind == Kind::Text ? Value(std::wstring()) : Value(std::int32_t{0}); }
}  // namespace

std::span<const StoredLine> StoredLines() { return kStoredLines; }

const StoredLine& LineOf(ValueId id) { return kStoredLines[static_cast<std::size_t>(id)]; }

std::vector<const StoredLine*> LinesOf(Group group) {
    std::vector<const StoredLine*> lines;
    for (const StoredLine& line : kStoredLines)
        if (line.group == group) lines.push_back(&line);
    return lines;
}

// Throws std::bad_optional_access for a value whose line has no range.
Range RangeOf(ValueId id) { return LineOf(id).range.value(); }

std::int32_t Repaired(const StoredLine& line, std::int32_t stored) {
    // The repair comes first: an opacity of 7 becomes the default 100, where the range alone would
    // make it 10.
    std::int32_t value = line.repair ? line.repair(stored) : stored;
    if (line.range) value = std::clamp(value, line.range->least, line.range->most);
    return value;
}

StoredModel::StoredModel() {
    // Gives each value its number or text type first, since Reset skips lines without an initial
    // value.
    for (const StoredLine& line : kStoredLines) values_[Index(line.id)] = ZeroOf(line.kind);
    for (Group group :
         {G::Main, G::TextPosition, G::TextSettings, G::PictPosition, G::PictSettings, G::Options, G::Mask})
        Reset(group, resources::Language::Russian);
}

void StoredModel::Set(ValueId id, Value value) {
    Value& held = values_[Index(id)];
    if (held == value) return;
    // Stored before the call, so a listener that reads the model sees the new value.
    held = std::move(value);
    if (OnChange) OnChange(id);
}

void StoredModel::Reset(Group group, resources::Language language) {
    for (const StoredLine& line : kStoredLines) {
        if (line.group != group) continue;
        if (const auto* n = std::get_if<std::int32_t>(&line.initial)) Set(line.id, *n);
        else if (const auto* t = std::get_if<const wchar_t*>(&line.initial)) Set(line.id, std::wstring(*t));
        else if (const auto* text = std::get_if<TextId>(&line.initial))
            Set(line.id, std::wstring(resources::Text(*text, language)));
    }
}

}  // namespace settings
