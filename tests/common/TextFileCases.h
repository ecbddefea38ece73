// Text files and the frames they give, one line a frame, for the line reader's tests and for
// the flashing tests that read the real file: one table for both. An empty line shows as " ".
// The ANSI files are in code page 1251, the one the Windows tests run with.
#pragma once
#include "TextEncodings.h"

#include <string>
#include <vector>

namespace testing_support {

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> frames;
};

inline const std::vector<FileCase>& FileCases() {
    static const std::vector<FileCase> cases = {
        {"three lines cycle", "A\r\nB\r\nC\r\n", {u"A", u"B", u"C", u"A", u"B"}},
        {"LF only", "A\nB\nC", {u"A", u"B", u"C", u"A"}},
        {"empty line, no final break", "A\r\n\r\nB", {u"A", u" ", u"B", u"A", u" "}},
        {"empty file", "", {u" ", u" ", u" "}},
        {"lone CR dropped", "A\rB\r\nC\n", {u"AB", u"C", u"AB"}},
        {"Ctrl+Z ends its line", "A\x1a" "B\r\nC\r\n", {u"A", u"C", u"A", u"C"}},
        {"Ctrl+Z starting a line ends the file", "A\r\n\x1a" "B\r\nC\r\n", {u"A", u"A"}},
        {"only a line break", "\r\n", {u" ", u" "}},
        {"a long line", std::string(10000, 'x') + "\nB", {std::u16string(10000, u'x'), u"B"}},
        {"ANSI bytes in the code page", "\xCF\xF0\xE8\xE2\xE5\xF2\n", {u"Привет", u"Привет"}},
        {"ANSI after ASCII lines", "one\r\ntwo\r\n\xEC\xE8\xF0\r\n", {u"one", u"two", u"мир", u"one"}},
        {"UTF-8 without a mark", ToUtf8(u"Привет, мир\r\nΩμέγα 中文\r\n"), {u"Привет, мир", u"Ωμέγα 中文", u"Привет, мир"}},
        {"UTF-8 mark not shown", kUtf8Mark + "Z\r\nY\r\n", {u"Z", u"Y", u"Z"}},
        {"UTF-8 with mark", kUtf8Mark + ToUtf8(u"Привет, мир\r\n\r\nΩ"), {u"Привет, мир", u" ", u"Ω", u"Привет, мир"}},
        {"UTF-16 LE", kUtf16LeMark + ToUtf16(u"Привет, мир\r\nΩ\r\n", true), {u"Привет, мир", u"Ω", u"Привет, мир"}},
        {"UTF-16 BE", kUtf16BeMark + ToUtf16(u"Привет, мир\nΩ", false), {u"Привет, мир", u"Ω", u"Привет, мир"}},
        // 'К' is U+041A: its low byte is Ctrl+Z's, and U+010A's low byte is a line feed's.
        {"UTF-16 Ctrl+Z and line ends are whole units", kUtf16LeMark + ToUtf16(u"Кот Ċ\r\nx\x1Ay\r\nz\r\n\x1Aw", true),
         {u"Кот Ċ", u"x", u"z", u"Кот Ċ"}},
        {"a character beyond the first plane", ToUtf8(u"a😀b\r\n"), {u"a😀b", u"a😀b"}},
        {"a damaged UTF-8 byte", kUtf8Mark + "\xD0\x9F\xD1\x80\xD0\xD0\xB8\r\nnext\r\n", {u"Пр\uFFFDи", u"next", u"Пр\uFFFDи"}},
        {"an unpaired surrogate", kUtf16LeMark + ToUtf16(u"\xD800" u"a\r\n\xDC00\r\nnext", true), {u"\uFFFDa", u"\uFFFD", u"next"}},
        {"an odd last byte of UTF-16", kUtf16BeMark + ToUtf16(u"A\r\nB", false) + "\x01", {u"A", u"B\uFFFD", u"A"}},
    };
    return cases;
}

}  // namespace testing_support
