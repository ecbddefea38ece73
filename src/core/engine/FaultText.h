// The parts a message about a file is made of: the failure's own words, the file's name and the
// folder it lies in, so that the user sees which file failed and where to look for it.
#pragma once
#include <string>
#include <string_view>

namespace engine {

struct PathParts {
    std::wstring folder;  // up to and with the last "\" or "/" (or the drive's ":"), or empty
    std::wstring name;    // what follows it
};
PathParts SplitPath(std::wstring_view path);

// A failure's words as they go before the name in a longer message: without the sentence's
// closing full stop and the line breaks of a system's text.
std::wstring FaultWords(std::wstring_view words);

}  // namespace engine
