/*
 * Checks the plain rules behind running in the background: reading the command line, telling a
 * full-screen window, turning stored or typed numbers into options, and making the pause and tray
 * texts. Nearly all tests run a table of inputs and expected results, so a new rule is usually a
 * new row. Some functions must agree with each other: ParseCommandLine has to read back what
 * RunEntryText writes, and the three hot key functions interpret the same packed number. The tests
 * share no state and can run in any order.
 */
#include "core/app/BackgroundRules.h"
#include "core/dialogs/OptionRules.h"
#include "core/resources/Languages.h"

#include <gtest/gtest.h>

namespace {

using namespace app;
using namespace dialogs;
using namespace resources;

struct SwitchCase {
    const wchar_t* arguments;
    bool start, tray;
};

TEST(CommandLine, KnownSwitchesAnyCaseOthersIgnored) {
    // A switch is a whole word behind one slash or one dash, in any letter case. The row with
    // /starts, /tra, start, tray and //start holds a near miss of each kind: too long, too short,
    // no sign, two signs. Quotes are dropped wherever they stand, even inside a word, and an empty
    // quoted word is passed over.
    const SwitchCase cases[] = {
        {L"", false, false},
        {L"/start", true, false},
        {L"/tray", false, true},
        {L"  /START\t-Tray  ", true, true},
        {L"-start", true, false},
        {L"/starts /tra start tray //start", false, false},
        {L"/unknown /start /x=1", true, false},
        {L"\"/start\"", true, false},                   // quotes only group
        {L"\"C:\\My Files\\a /start.txt\"", false, false},  // a quoted space is no separator
        {L"/st\"\"art", true, false},
        {L"\"\" /tray", false, true},
    };
    for (const auto& c : cases) {
        // Only the length is traced, so rows of equal length, such as /start and -start (6 each),
        // look the same in a failure message; the expected flags tell them apart.
        SCOPED_TRACE(testing::Message() << "arguments of length " << wcslen(c.arguments));
        CommandLine got = ParseCommandLine(c.arguments);
        EXPECT_EQ(got.start, c.start);
        EXPECT_EQ(got.tray, c.tray);
    }
}

TEST(CommandLine, TheTimingLogsFileAsGivenQuotedOrNot) {
    // The switch name matches in any case, but the file name keeps its own. Quotes may enclose the
    // path alone or the whole word; either way they are dropped and the blanks inside stay.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L""},
        {L"/timinglog=C:\\t.csv", L"C:\\t.csv"},
        {L"/start -TimingLog=\"C:\\My Files\\t.csv\" /tray", L"C:\\My Files\\t.csv"},
        {L"\"/timinglog=D:\\Журнал кадров.csv\"", L"D:\\Журнал кадров.csv"},
        {L"/timinglog=", L""},          // no file named: no log
        {L"/timinglog /x.csv", L""},    // not the switch
        {L"/timinglogs=a.csv", L""},
    };
    for (const auto& [arguments, file] : cases) {
        SCOPED_TRACE(testing::Message() << "arguments of length " << wcslen(arguments));
        EXPECT_EQ(ParseCommandLine(arguments).timingLog, file);
    }
    // The log switch must not swallow or hide the switches beside it.
    EXPECT_TRUE(ParseCommandLine(L"/start /timinglog=a.csv").start);
}

TEST(CommandLine, TheLanguageSwitchNamesEnglishOrRussianTheLastOneHolds) {
    using resources::Language;
    // No value means that no language was asked for, which differs from asking for English. The
    // last row puts an unknown code, an empty one, a missing equals sign, a longer switch name and
    // a longer code on one line: a single one taken for a language would fail it.
    const std::pair<const wchar_t*, std::optional<Language>> cases[] = {
        {L"", std::nullopt},
        {L"/lang=en", Language::English},
        {L"-LANG=EN /tray", Language::English},
        {L"/lang=ru", Language::Russian},
        {L"/lang=en /lang=ru", Language::Russian},
        {L"\"/lang=en\"", Language::English},
        {L"/lang=xx /lang= /lang /language=en /lang=english", std::nullopt},
    };
    for (const auto& [arguments, language] : cases) {
        SCOPED_TRACE(testing::Message() << "arguments of length " << wcslen(arguments));
        EXPECT_EQ(ParseCommandLine(arguments).language, language);
    }
    EXPECT_TRUE(ParseCommandLine(L"/lang=en /start").start);
}

TEST(RunEntry, QuotedPathAndTheTraySwitch) {
    EXPECT_EQ(RunEntryText(L"C:\\Program Files\\Vistrel\\vistrel.exe", false),
              L"\"C:\\Program Files\\Vistrel\\vistrel.exe\"");
    EXPECT_EQ(RunEntryText(L"D:\\Программы\\vistrel.exe", true), L"\"D:\\Программы\\vistrel.exe\" /tray");
    // What the entry says, the program reads back the same way when Windows starts it.
    std::wstring entry = RunEntryText(L"C:\\a b\\v.exe", true);
    // The entry begins with the program's own path, which the parser meets as an unknown word and
    // ignores. The blank in "a b" is why the path needs its quotes: without them it would fall
    // into two words.
    EXPECT_TRUE(ParseCommandLine(entry).tray);
    EXPECT_FALSE(ParseCommandLine(entry).start);
}

TEST(FullScreen, TheWindowInFrontCoversItsWholeMonitor) {
    const ui::Rect primary{0, 0, 1920, 1080}, second{1920, -200, 3200, 824};
    // The window must reach or pass the monitor on all four sides: -8 to 1928 covers 0 to 1920,
    // while a bottom at 1079 misses 1080. The three flags say, in order, that there is a window in
    // front, that it is minimised, and that it is the desktop. Progman and WorkerW have the
    // desktop flag off, so their class name alone must rule them out. An empty monitor rectangle
    // would be covered by nearly anything, so it has to count as not full.
    const struct {
        const char* what;
        ForegroundFacts front;
        bool full;
    } cases[] = {
        {"a borderless window exactly on the monitor", {true, false, false, L"Game", {0, 0, 1920, 1080}, primary}, true},
        {"larger than the monitor", {true, false, false, L"Game", {-8, -8, 1928, 1088}, primary}, true},
        {"on the second monitor, above the first's top",
         {true, false, false, L"Show", {1920, -200, 3200, 824}, second}, true},
        {"one pixel short at the bottom", {true, false, false, L"App", {0, 0, 1920, 1079}, primary}, false},
        {"one pixel short at the left", {true, false, false, L"App", {1, 0, 1920, 1080}, primary}, false},
        // A maximised window: its client area starts under the caption and stops at the taskbar.
        {"maximised", {true, false, false, L"App", {0, 23, 1920, 1040}, primary}, false},
        {"covering the other monitor only", {true, false, false, L"App", {0, 0, 1920, 1080}, second}, false},
        {"minimised", {true, true, false, L"Game", {0, 0, 1920, 1080}, primary}, false},
        {"the desktop", {true, false, true, L"#32769", {0, 0, 1920, 1080}, primary}, false},
        {"the shell's desktop", {true, false, false, L"Progman", {0, 0, 1920, 1080}, primary}, false},
        {"the desktop shown by Win+D", {true, false, false, L"WorkerW", {0, 0, 1920, 1080}, primary}, false},
        {"no window in front", {false, false, false, L"", {0, 0, 1920, 1080}, primary}, false},
        {"no monitor", {true, false, false, L"App", {0, 0, 10, 10}, {0, 0, 0, 0}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(FullScreenInFront(c.front), c.full) << c.what;
}

// One packed hot key number: the key in the low byte, the box's modifier flags in the byte above.
// The registration has its own modifier constants, so the flags are translated, not copied.
struct HotKeyCase {
    int value;
    bool holdable;
    // Empty both for 0, which the box may hold but which registers nothing, and for numbers the
    // box cannot hold.
    std::optional<HotKeyCombo> combo;
    const wchar_t* text;  // with the key named "F"
};

TEST(HotKey, BoxValueToRegistration) {
    const int F = 'F';
    const HotKeyCase cases[] = {
        {0, true, std::nullopt, L"F"},
        {(kHotKeyControl | kHotKeyAlt) << 8 | F, true, HotKeyCombo{kModControl | kModAlt, F}, L"Ctrl+Alt+F"},
        {kHotKeyShift << 8 | F, true, HotKeyCombo{kModShift, F}, L"Shift+F"},
        {kHotKeyAlt << 8 | F, true, HotKeyCombo{kModAlt, F}, L"Alt+F"},
        {(kHotKeyControl | kHotKeyShift | kHotKeyAlt) << 8 | F, true,
         HotKeyCombo{kModControl | kModShift | kModAlt, F}, L"Ctrl+Shift+Alt+F"},
        // The extended-key flag tells the box's own drawing apart; it registers nothing more.
        {(kHotKeyExtended | kHotKeyControl) << 8 | 0x2E, true, HotKeyCombo{kModControl, 0x2E}, L"Ctrl+F"},
        {0x78, true, HotKeyCombo{0, 0x78}, L"F"},  // a key alone
        // What the box cannot hold: none.
        {kHotKeyControl << 8, false, std::nullopt, L"Ctrl+F"},
        {0x10 << 8 | F, false, std::nullopt, L"F"},
        {0x10000 | F, false, std::nullopt, L""},
        {-1, false, std::nullopt, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(IsHotKeyValue(c.value), c.holdable);
        EXPECT_EQ(HotKeyFromValue(c.value), c.combo);
        // The text is compared for holdable values only; in the other rows the text column is not
        // used.
        if (c.holdable) {
            EXPECT_EQ(HotKeyText(c.value, L"F"), c.text);
        }
    }
}

TEST(StoredOptions, SwitchesClampChoicesFallToTheirDefault) {
    const std::pair<int, int> switches[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 0}, {INT32_MIN, 0}, {INT32_MAX, 1}};
    for (auto [stored, shown] : switches) EXPECT_EQ(ClampSwitch(stored), shown) << stored;
    // A number that is none of the choices is the default, never "no choice".
    const struct {
        // Unlike a switch, a choice out of range does not go to the nearest end. With 2 choices
        // only 0 and 1 count, so a stored 2 gives the fallback 0; with 3 choices the same 2
        // stands.
        int stored, count, fallback, shown;
    } choices[] = {{0, 2, 0, 0},  {1, 2, 0, 1},         {2, 2, 0, 0},         {-1, 2, 0, 0},
                   {-1, 2, 1, 1}, {INT32_MIN, 2, 0, 0}, {INT32_MAX, 2, 1, 1}, {2, 3, 0, 2}};
    for (const auto& c : choices) EXPECT_EQ(ChoiceOrDefault(c.stored, c.count, c.fallback), c.shown) << c.stored;
}

TEST(StoredOptions, OpacityIsOneOfItsStepsElseOpaque) {
    // Stored: a step of 5 from 10 to 100, anything else the default, an opaque frame.
    const std::pair<int, int> stored[] = {{10, 10}, {50, 50}, {95, 95}, {100, 100}, {5, 100}, {0, 100},  {105, 100},
                                          {37, 100}, {-50, 100}, {INT32_MIN, 100}, {INT32_MAX, 100}};
    for (auto [value, shown] : stored) EXPECT_EQ(StoredOpacity(value), shown) << value;
    // Typed: into the range, then to the nearest step.
    const std::pair<int, int> typed[] = {{10, 10}, {12, 10}, {13, 15}, {37, 35}, {38, 40}, {97, 95},
                                         {98, 100}, {1, 10}, {0, 10}, {150, 100}, {INT32_MIN, 10}, {INT32_MAX, 100}};
    // 37 is 2 away from 35 and 3 away from 40, so it becomes 35, while 38 becomes 40. The same 37,
    // when stored, gives 100. The limits of int are here because rounding before bringing the
    // number into range could overflow.
    for (auto [value, shown] : typed) EXPECT_EQ(TypedOpacity(value), shown) << value;
}

TEST(Pause, ItsLengthsAndTheClockTimeItEndsAtRoundMidnight) {
    EXPECT_EQ(PauseMinutes(PauseLength::Quarter), 15);
    EXPECT_EQ(PauseMinutes(PauseLength::Hour), 60);
    // This pause has no length in minutes, and an empty result keeps it apart from a pause of 0.
    EXPECT_EQ(PauseMinutes(PauseLength::UntilStart), std::nullopt);
    const struct {
        int hour, minute, ahead;
        const wchar_t* shown;
    } cases[] = {{9, 5, 15, L"09:20"},  {10, 50, 15, L"11:05"}, {23, 50, 15, L"00:05"}, {23, 30, 60, L"00:30"},
                 {0, 0, 0, L"00:00"},   {12, 59, 60, L"13:59"}, {23, 59, 1, L"00:00"},  {22, 0, 24 * 60 + 5, L"22:05"}};
    // The sum wraps at 1440 minutes: 23:50 is 1430, plus 15 is 1445, which leaves 5, shown as
    // 00:05. The last row adds more than a whole day and still lands on a clock time.
    for (const auto& c : cases)
        EXPECT_EQ(ClockTimeAfter(c.hour, c.minute, c.ahead), c.shown) << c.hour << ":" << c.minute << " +" << c.ahead;
}

TEST(Pause, EveryTrayTipFitsTheShellsFieldWholeAndALongerOneIsCutAtAWord) {
    // The shell's field holds 127 characters and its end; each tip, with the longest clock
    // time, fits whole in both languages.
    for (const resources::LanguageInfo& each : resources::kLanguages) {
        const Language language = each.language;
        for (TextId id : {TextId::TrayTipFlashing, TextId::TrayTipStopped, TextId::TrayTipPausedUntilStart}) {
            const std::wstring tip(Text(id, language));
            EXPECT_EQ(FitTip(tip, 128), tip);
        }
        const std::wstring until = Format(Text(TextId::TrayTipPausedUntil, language), {L"23:59"});
        EXPECT_EQ(FitTip(until, 128), until);
    }
    EXPECT_EQ(FitTip(L"abc def ghi", 128), L"abc def ghi");
    // The size counts the closing null, so 10 leaves 9 characters, the ellipsis among them. Eight
    // characters of text would end in the blank after "def", so the cut falls before it.
    EXPECT_EQ(FitTip(L"abc def ghi", 10), L"abc def…") << "at most 9 characters, cut at a word";
    EXPECT_EQ(FitTip(L"abcdefghijkl", 6), L"abcd…") << "no word to cut at";
    EXPECT_EQ(FitTip(L"abc", 4), L"abc");
    // One character more than the row above, and the text no longer fits: 3 places hold two
    // letters and the ellipsis.
    EXPECT_EQ(FitTip(L"abcd", 4), L"ab…");
    // A size of 0 has no room even for the null; taking 1 from it unsigned would give a huge limit
    // instead of an empty text.
    EXPECT_EQ(FitTip(L"abc", 0), L"");
    EXPECT_LE(FitTip(std::wstring(500, L'x'), 128).size(), 127u);
}

}  // namespace
