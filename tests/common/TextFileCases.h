// Text files and the frames they give, one line a frame, for the line reader's tests and for
// the flashing tests that read the real file: one table for both. An empty line shows as " ".
#pragma once
#include <string>
#include <vector>

namespace testing_support {

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> frames;
};

inline const std::vector<FileCase>& FileCases() {
    static const std::vector<FileCase> cases = {
        {"three lines cycle", "A\r\nB\r\nC\r\n", {"A", "B", "C", "A", "B"}},
        {"LF only", "A\nB\nC", {"A", "B", "C", "A"}},
        {"empty line, no final break", "A\r\n\r\nB", {"A", " ", "B", "A", " "}},
        {"empty file", "", {" ", " ", " "}},
        {"lone CR dropped", "A\rB\r\nC\n", {"AB", "C", "AB"}},
        {"Ctrl+Z ends its line", "A\x1a" "B\r\nC\r\n", {"A", "C", "A", "C"}},
        {"Ctrl+Z starting a line ends the file", "A\r\n\x1a" "B\r\nC\r\n", {"A", "A"}},
        {"byte-order mark kept", "\xEF\xBB\xBFZ\r\nY\r\n", {"\xEF\xBB\xBFZ", "Y", "\xEF\xBB\xBFZ"}},
        {"only a line break", "\r\n", {" ", " "}},
        {"a long line", std::string(10000, 'x') + "\nB", {std::string(10000, 'x'), "B"}},
        {"bytes kept as they stand", "\xCF\xF0\xE8\xE2\xE5\xF2\n", {"\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2"}},
    };
    return cases;
}

}  // namespace testing_support
