// What the background part of the program computes without Windows: the command line's
// switches, the text of the start-with-Windows entry, and whether the window in front is a
// program in full screen.
#pragma once
#include "../resources/Texts.h"
#include "../ui/Rect.h"

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The switches the program knows. Others are ignored.
struct CommandLine {
    bool start = false;  // "/start": flashing on once the main window is ready
    bool tray = false;   // "/tray": start in the notification area (when the tray icon is on)
    std::wstring timingLog;  // "/timinglog=<file>": one line per frame appended to the file
    // "/lang=<code>" ("/lang=en", "/lang=ru": Languages.h's codes): the language of this run,
    // whatever the stored choice
    std::optional<resources::Language> language;
};
// Arguments are separated by spaces or tabs; double quotes group spaces into one argument.
// A switch begins with "/" or "-" and is matched without regard to letter case.
CommandLine ParseCommandLine(std::wstring_view arguments);

// The start-with-Windows entry's text: the program's full path in quotes, then " /tray" when the
// program should start in the notification area.
std::wstring RunEntryText(std::wstring_view programPath, bool inTray);

// The window in front, as the quiet option looks at it.
struct ForegroundFacts {
    bool exists = false;
    bool minimised = false;
    bool desktopOrShell = false;  // the desktop window or the shell's own
    std::wstring_view className;
    ui::Rect client;   // its client area, in screen coordinates
    ui::Rect monitor;  // the whole of the monitor it is on
};
// True when the window in front is a program in full screen: its client area covers the whole
// of its monitor. A maximised window keeps its caption in view and is not; the desktop covers
// the screen and is no program.
bool FullScreenInFront(const ForegroundFacts& front);

// A pause from the tray: for a while, after which flashing comes back by itself, or until the
// user starts it again.
enum class PauseLength { Quarter, Hour, UntilStart };
// Its length in minutes; none for a pause until the next start.
std::optional<int> PauseMinutes(PauseLength length);
// The clock time, "HH:MM" on the 24-hour clock, `minutesAhead` after hour:minute (past midnight
// it goes round).
std::wstring ClockTimeAfter(int hour, int minute, int minutesAhead);
// The tray icon's tooltip as the shell shows it: at most `room` - 1 characters (the shell's
// field keeps one for its end), cut at a word with "…" when longer.
std::wstring FitTip(std::wstring_view tip, std::size_t room);

}  // namespace app
