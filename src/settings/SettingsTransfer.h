// Every stored value of every window saved to a settings file (the format of a portable copy's),
// and such a file loaded back: to carry the settings to another computer, or keep them.
#pragma once
#include <string>
#include <vector>

namespace settings {

// Writes every value the windows hold now, in the order of the windows' creation, atomically; a
// failure is thrown with its message naming the file.
void ExportSettings(const std::wstring& path);
// Puts each value the file holds into its window, read as a start-up reads it (its kind, its
// length, the window's repairs); values the file lacks stay as they are. Returns the message of
// each value of a wrong kind, which keeps what it had. A file that cannot be read or is damaged
// changes nothing and is thrown with its message.
std::vector<std::wstring> ImportSettings(const std::wstring& path);

}  // namespace settings
