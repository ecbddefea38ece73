// What the background part of the program computes without Windows: the command line's
// switches and the text of the start-with-Windows entry.
#pragma once
#include <string>
#include <string_view>

namespace app {

// The switches the program knows. Others are ignored.
struct CommandLine {
    bool start = false;  // "/start": flashing on once the main window is ready
    bool tray = false;   // "/tray": start in the notification area (when the tray icon is on)
    std::wstring timingLog;  // "/timinglog=<file>": one line per frame appended to the file
};
// Arguments are separated by spaces or tabs; double quotes group spaces into one argument.
// A switch begins with "/" or "-" and is matched without regard to letter case.
CommandLine ParseCommandLine(std::wstring_view arguments);

// The start-with-Windows entry's text: the program's full path in quotes, then " /tray" when the
// program should start in the notification area.
std::wstring RunEntryText(std::wstring_view programPath, bool inTray);

}  // namespace app
