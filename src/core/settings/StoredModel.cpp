#include "StoredModel.h"

#include <algorithm>

namespace settings {

using resources::TextId;
using G = Group;
using K = Kind;
using V = ValueId;

int ClampSwitch(int stored) { return std::clamp(stored, 0, 1); }

int ChoiceOrDefault(int stored, int count, int fallback) { return stored >= 0 && stored < count ? stored : fallback; }

int ChoiceOfTwo(int stored) { return ChoiceOrDefault(stored, 2, 0); }

int StoredOpacity(int stored) {
    return stored >= kLeastOpacity && stored <= kFullOpacity && stored % kOpacityStep == 0 ? stored : kFullOpacity;
}

bool IsHotKeyValue(int value) {
    return value >= 0 && value <= 0xFFFF && (value >> 8) <= 0x0F && (value == 0 || (value & 0xFF) != 0);
}

int HotKeyOrNone(int stored) { return IsHotKeyValue(stored) ? stored : 0; }

namespace {
// The main window's values: the frame's content, its timing and its font (kept in the font
// dialog: its size is stored in points at the screen's pixels per inch, its style as one byte of
// which only the four style bits are taken). The text position window's: a stored number that is
// no index of its list leaves the list with nothing selected; at first the text is stretched to
// the screen's width and centred vertically. The text output window's: at first the text stands
// on a white background and the lines do not come from a file. The picture position window's:
// the marked cell's number, 1..9, 0 for none; at first the middle cell, fitted to the screen.
// The options window's: a pair of radio buttons holds 0 for the first and 1 for the second; a
// number that is none of a choice's buttons is the default; an on/off number out of 0..1 is
// brought into it.
constexpr StoredLine kLines[] = {
    {V::ConnectType, G::Main, L"ConnectType", K::Bool, 1},
    {V::Text, G::Main, L"Text", K::Text, TextId::MainFrameTextDefault},
    {V::PictPath, G::Main, L"PictPath", K::Text, TextId::MainPictPathNone},
    {V::Interval, G::Main, L"Interval", K::Integer, 1000, Range{300, 9999}},
    {V::Long, G::Main, L"Long", K::Integer, 40, Range{1, 250}},
    {V::FontName, G::Main, L"FontName", K::Text, {}},
    {V::FontSize, G::Main, L"FontSize", K::Integer, {}},
    {V::FontColor, G::Main, L"FontColor", K::Integer, {}},
    {V::FontStyle, G::Main, L"FontStyle", K::Byte, {}},
    {V::GTextAlign, G::TextPosition, L"GTextAlign", K::Integer, 3},
    {V::VTextAlign, G::TextPosition, L"VTextAlign", K::Integer, 1},
    {V::IsTextBackGround, G::TextSettings, L"IsTextBackGround", K::Bool, 1},
    {V::TextBackColor, G::TextSettings, L"TextBackColor", K::Integer, 0x00FFFFFF},
    {V::IsTextFile, G::TextSettings, L"IsTextFile", K::Bool, 0},
    {V::TextFileName, G::TextSettings, L"TextFileName", K::Text, L""},
    {V::PictPos, G::PictPosition, L"PictPos", K::Integer, 5},
    {V::PictSize, G::PictPosition, L"PictSize", K::Bool, 0},
    {V::IsPictFolder, G::PictSettings, L"IsPictFolder", K::Bool, 0},
    {V::PictFolderPath, G::PictSettings, L"PictFolderPath", K::Text, L""},
    {V::FrameMethod, G::Options, L"FrameMethod", K::Integer, 0, {}, ChoiceOfTwo},
    {V::AllMonitors, G::Options, L"AllMonitors", K::Integer, 0, {}, ChoiceOfTwo},
    {V::TrayIcon, G::Options, L"TrayIcon", K::Integer, 0, {}, ClampSwitch},
    {V::HotKey, G::Options, L"HotKey", K::Integer, 0, {}, HotKeyOrNone},
    {V::RandomOrder, G::Options, L"RandomOrder", K::Integer, 0, {}, ClampSwitch},
    {V::SmoothScaling, G::Options, L"SmoothScaling", K::Integer, 1, {}, ClampSwitch},
    {V::TextRandomPlace, G::Options, L"TextRandomPlace", K::Integer, 0, {}, ClampSwitch},
    {V::PictRandomPlace, G::Options, L"PictRandomPlace", K::Integer, 0, {}, ClampSwitch},
    {V::Opacity, G::Options, L"Opacity", K::Integer, kFullOpacity, Range{kLeastOpacity, kFullOpacity}, StoredOpacity},
    {V::QuietFullScreen, G::Options, L"QuietFullScreen", K::Integer, 0, {}, ClampSwitch},
    {V::AutoStart, G::Options, L"AutoStart", K::Integer, 0, {}, ClampSwitch},
    // On for every user, those whose settings are older too; the warning is confirmed once.
    {V::FlashLimit, G::Options, L"FlashLimit", K::Integer, 1, {}, ClampSwitch},
    {V::FlashWarningSeen, G::Options, L"FlashWarningSeen", K::Integer, 0, {}, ClampSwitch},
    // Also read ahead of every window, for the language of the run.
    {V::Language, G::Options, L"Language", K::Integer, 0, {}, ChoiceOfTwo},
    {V::KeepOutOfCapture, G::Options, L"KeepOutOfCapture", K::Integer, 1, {}, ClampSwitch},
};

constexpr bool LinesInIdOrder() {
    if (std::size(kLines) != static_cast<std::size_t>(V::Count)) return false;
    for (std::size_t i = 0; i < std::size(kLines); ++i)
        if (static_cast<std::size_t>(kLines[i].id) != i) return false;
    return true;
}
static_assert(LinesInIdOrder(), "every value has its line, in the order of ValueId");

Value ZeroOf(Kind kind) { return kind == Kind::Text ? Value(std::wstring()) : Value(std::int32_t{0}); }
}  // namespace

std::span<const StoredLine> StoredLines() { return kLines; }

const StoredLine& LineOf(ValueId id) { return kLines[static_cast<std::size_t>(id)]; }

std::vector<const StoredLine*> LinesOf(Group group) {
    std::vector<const StoredLine*> lines;
    for (const StoredLine& line : kLines)
        if (line.group == group) lines.push_back(&line);
    return lines;
}

Range RangeOf(ValueId id) { return LineOf(id).range.value(); }

std::int32_t Repaired(const StoredLine& line, std::int32_t stored) {
    std::int32_t value = line.repair ? line.repair(stored) : stored;
    if (line.range) value = std::clamp(value, line.range->least, line.range->most);
    return value;
}

StoredModel::StoredModel() {
    for (const StoredLine& line : kLines) values_[Index(line.id)] = ZeroOf(line.kind);
    for (Group group : {G::Main, G::TextPosition, G::TextSettings, G::PictPosition, G::PictSettings, G::Options})
        Reset(group, resources::Language::Russian);
}

void StoredModel::Set(ValueId id, Value value) {
    Value& held = values_[Index(id)];
    if (held == value) return;
    held = std::move(value);
    if (OnChange) OnChange(id);
}

void StoredModel::Reset(Group group, resources::Language language) {
    for (const StoredLine& line : kLines) {
        if (line.group != group) continue;
        if (const auto* n = std::get_if<std::int32_t>(&line.initial)) Set(line.id, *n);
        else if (const auto* t = std::get_if<const wchar_t*>(&line.initial)) Set(line.id, std::wstring(*t));
        else if (const auto* text = std::get_if<TextId>(&line.initial))
            Set(line.id, std::wstring(resources::Text(*text, language)));
    }
}

}  // namespace settings
