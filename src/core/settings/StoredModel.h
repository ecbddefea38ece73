// Every value the program keeps between runs, described once: one line a value, with its name
// in the key, its kind there, the value it starts with, the range a number is brought into and
// the repair of a stored number the program cannot use. The windows' loads and saves, the
// defaults, a cancelled window's putting back and the settings file all go over these lines; the
// model holds each value as the windows hold it now, and the frames read their options from it.
#pragma once
#include "../resources/Texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace settings {

// How a value is kept in the key: a number read as on when it is not 0 (written 0 or 1), a
// number, a text, or one byte of binary data.
enum class Kind { Bool, Integer, Text, Byte };

// A value as the program holds it: a number (Bool, Integer, Byte) or a text.
using Value = std::variant<std::int32_t, std::wstring>;

// What a value starts with: a number, a text, a text of the tables in the language of the run,
// or nothing, where the window's design states it (the font, whose height in pixels does not
// follow the screen's pixels per inch as a stored size in points would).
using Initial = std::variant<std::monostate, std::int32_t, const wchar_t*, resources::TextId>;

// The numbers a value may take; a stored one outside is brought to the nearer end.
struct Range {
    std::int32_t least = 0;
    std::int32_t most = 0;
};

// The windows whose values are loaded and saved together, in their order of creation: a load
// that meets a value of a wrong kind ends for that window alone, and the windows save in the
// reverse order.
enum class Group { Main, TextPosition, TextSettings, PictPosition, PictSettings, Options, Mask };

// Every value, in the order of the lines below.
enum class ValueId : std::size_t {
    ConnectType, Text, PictPath, Interval, Long, FontName, FontSize, FontColor, FontStyle,
    GTextAlign, VTextAlign,
    IsTextBackGround, TextBackColor, IsTextFile, TextFileName,
    PictPos, PictSize,
    IsPictFolder, PictFolderPath,
    FrameMethod, AllMonitors, TrayIcon, HotKey, RandomOrder, SmoothScaling, TextRandomPlace, PictRandomPlace,
    Opacity, QuietFullScreen, AutoStart, FlashLimit, FlashWarningSeen, Language, KeepOutOfCapture,
    MaskKind, MaskPath, MaskLong, MaskBefore, IntervalMax,
    Count
};

// One stored value. repair, when given, brings a stored number to one the program can hold
// before the range is applied.
struct StoredLine {
    ValueId id;
    Group group;
    const wchar_t* name;
    Kind kind;
    Initial initial;
    std::optional<Range> range = std::nullopt;
    int (*repair)(int) = nullptr;
};

// A frame's (and a mask's) duration, and the interval between frames, in milliseconds.
inline constexpr Range kHoldRange{1, 250};
inline constexpr Range kIntervalRange{300, 9999};

// ---- the repairs of stored numbers ----

// A stored on/off option: out-of-range numbers are brought into 0..1, as the numeric boxes
// bring theirs into their range.
int ClampSwitch(int stored);
// A stored choice among count (0 .. count - 1): anything else is the choice's default. These
// choices are the program's own, so an unknown number is shown and saved as the default rather
// than as no choice.
int ChoiceOrDefault(int stored, int count, int fallback);
// A choice of two whose default is the first.
int ChoiceOfTwo(int stored);
// One of the table's languages, else the first.
int LanguageOrFirst(int stored);
// The frame's opacity in percent: 10 to 100 in steps of 5; 100, an opaque frame, is the default.
inline constexpr int kLeastOpacity = 10;
inline constexpr int kFullOpacity = 100;
inline constexpr int kOpacityStep = 5;
// A stored opacity: one of the steps, else the default.
int StoredOpacity(int stored);
// True for a value the hotkey box can hold: 0 (none), or a key with known modifier flags.
bool IsHotKeyValue(int value);
// A stored hotkey the box cannot hold is none.
int HotKeyOrNone(int stored);
// The mask's kinds, as the stored "MaskKind" numbers them: none, a pattern made from the frame,
// a picture file. A stored kind that is none of them is no mask.
inline constexpr int kMaskKindCount = 3;
int StoredMaskKind(int stored);
// A stored upper bound of the interval: 0 stays off, and so does a number below 0 (no bound at
// all); any other number is brought into the interval's range.
int StoredIntervalMax(int stored);

// ---- the values ----

namespace lines {
using G = Group;
using K = Kind;
using V = ValueId;
using resources::TextId;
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
inline constexpr StoredLine kStoredLines[] = {
    {V::ConnectType, G::Main, L"ConnectType", K::Bool, 1},
    {V::Text, G::Main, L"Text", K::Text, TextId::MainFrameTextDefault},
    {V::PictPath, G::Main, L"PictPath", K::Text, TextId::MainPictPathNone},
    {V::Interval, G::Main, L"Interval", K::Integer, 1000, kIntervalRange},
    {V::Long, G::Main, L"Long", K::Integer, 40, kHoldRange},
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
    {V::Language, G::Options, L"Language", K::Integer, 0, {}, LanguageOrFirst},
    {V::KeepOutOfCapture, G::Options, L"KeepOutOfCapture", K::Integer, 1, {}, ClampSwitch},
    // The mask window's: at first no mask, 50 ms when there is one, after the frame only, and a
    // fixed interval.
    {V::MaskKind, G::Mask, L"MaskKind", K::Integer, 0, {}, StoredMaskKind},
    {V::MaskPath, G::Mask, L"MaskPath", K::Text, L""},
    {V::MaskLong, G::Mask, L"MaskLong", K::Integer, 50, kHoldRange},
    {V::MaskBefore, G::Mask, L"MaskBefore", K::Integer, 0, {}, ClampSwitch},
    {V::IntervalMax, G::Mask, L"IntervalMax", K::Integer, 0, {}, StoredIntervalMax},
};
}  // namespace lines
using lines::kStoredLines;

// Every line, in the order of the windows' creation and within a window in its order of loading
// and saving.
std::span<const StoredLine> StoredLines();
const StoredLine& LineOf(ValueId id);
// A group's lines, in their order.
std::vector<const StoredLine*> LinesOf(Group group);
// The range of a number that has one.
Range RangeOf(ValueId id);
// A line's number as stored, repaired and brought into its range.
std::int32_t Repaired(const StoredLine& line, std::int32_t stored);

// The values as the program holds them now: at first every one at its initial value (0 or an
// empty text where the window's design gives it), then as the windows put them.
class StoredModel {
public:
    StoredModel();

    const Value& Get(ValueId id) const { return values_[Index(id)]; }
    std::int32_t Number(ValueId id) const { return std::get<std::int32_t>(Get(id)); }
    bool On(ValueId id) const { return Number(id) != 0; }
    const std::wstring& TextOf(ValueId id) const { return std::get<std::wstring>(Get(id)); }
    // Changes a value; the listener hears of it when it is another value than before.
    void Set(ValueId id, Value value);
    // The group's values that have an initial one back at it, texts of the tables in language.
    void Reset(Group group, resources::Language language);
    // Told after each change, with the value that changed.
    std::function<void(ValueId)> OnChange;

private:
    static std::size_t Index(ValueId id) { return static_cast<std::size_t>(id); }
    std::array<Value, static_cast<std::size_t>(ValueId::Count)> values_;
};

}  // namespace settings
