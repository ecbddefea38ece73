// The command line, any text: the switches are found wherever they stand as whole arguments,
// with or without quotes, whatever surrounds them; and the start-with-Windows entry the program
// writes reads back with the switch it was written with.
#include "FuzzTarget.h"
#include "core/app/BackgroundRules.h"

#include <algorithm>
#include <string>

namespace {
bool operator==(const app::CommandLine& a, const app::CommandLine& b) {
    return a.start == b.start && a.tray == b.tray && a.language == b.language;
}
}  // namespace

VISTREL_FUZZ_TARGET(command_line_fuzz) {
    fuzz::Input in(data, size);
    std::wstring line;  // UTF-16 code units, as the system hands them over
    while (in.Left() >= 2) line += static_cast<wchar_t>(in.Take<std::uint16_t>());
    const app::CommandLine parsed = app::ParseCommandLine(line);
    const bool balanced = std::count(line.begin(), line.end(), L'"') % 2 == 0;
    if (balanced) {
        // Blanks around the line change nothing; a switch after it is found.
        FUZZ_CHECK(app::ParseCommandLine(L" \t" + line + L"\t ") == parsed);
        app::CommandLine more = app::ParseCommandLine(line + L" /START \"-Tray\"");
        FUZZ_CHECK(more.start && more.tray);
        more = app::ParseCommandLine(line + L" /startx tray /lang=e /lang=enx");
        FUZZ_CHECK(more == parsed);
        // The last language switch holds.
        FUZZ_CHECK(app::ParseCommandLine(line + L" -LANG=EN").language == resources::Language::English);
        FUZZ_CHECK(app::ParseCommandLine(line + L" \"/lang=ru\"").language == resources::Language::Russian);
    }
    // The entry's path in quotes is one argument; the switch after it is read back.
    if (line.find(L'"') == std::wstring::npos) {
        FUZZ_CHECK(app::ParseCommandLine(app::RunEntryText(line, true)).tray);
        const app::CommandLine plain = app::ParseCommandLine(app::RunEntryText(line, false));
        FUZZ_CHECK(!plain.start || line.size() == 6);
        FUZZ_CHECK(!plain.tray || line.size() == 5);
        FUZZ_CHECK(!plain.language || line.size() == 8);
    }
    return 0;
}
