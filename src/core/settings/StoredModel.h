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
enum class Group { Main, TextPosition, TextSettings, PictPosition, PictSettings, Options };

// Every value, in the order of the lines below.
enum class ValueId : std::size_t {
    ConnectType, Text, PictPath, Interval, Long, FontName, FontSize, FontColor, FontStyle,
    GTextAlign, VTextAlign,
    IsTextBackGround, TextBackColor, IsTextFile, TextFileName,
    PictPos, PictSize,
    IsPictFolder, PictFolderPath,
    FrameMethod, AllMonitors, TrayIcon, HotKey, RandomOrder, SmoothScaling, TextRandomPlace, PictRandomPlace,
    Opacity, QuietFullScreen, AutoStart, FlashLimit, FlashWarningSeen, Language, KeepOutOfCapture,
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
