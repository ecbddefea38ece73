// The parts of a message about a file: its folder and name, and the failure's words before them.
#include "core/engine/FaultText.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// The folder keeps its closing separator, so folder and name joined give back the path in each
// row. A drive's colon also ends a folder: "C:photo.jpg" splits into "C:" and "photo.jpg".
TEST(FaultText, APathSplitsAtItsLastSeparator) {
    struct Case {
        const wchar_t *path, *folder, *name;
    } cases[] = {
        {L"C:\\Users\\Ольга\\Downloads\\words.txt", L"C:\\Users\\Ольга\\Downloads\\", L"words.txt"},
        {L"\\\\server\\share\\a b.jpg", L"\\\\server\\share\\", L"a b.jpg"},
        {L"C:photo.jpg", L"C:", L"photo.jpg"},
        {L"D:\\pics\\", L"D:\\pics\\", L""},
        {L"words.txt", L"", L"words.txt"},
        {L"", L"", L""},
        {L"C:/mixed\\sep/x.png", L"C:/mixed\\sep/", L"x.png"},
    };
    for (const auto& c : cases) {
        const PathParts parts = SplitPath(c.path);
        // The wide path is turned into narrow printable text, so a failure names its row.
        EXPECT_EQ(parts.folder, c.folder) << testing::PrintToString(std::wstring(c.path));
        EXPECT_EQ(parts.name, c.name) << testing::PrintToString(std::wstring(c.path));
    }
}

// Stops and blanks go from the end only, and a run of them goes whole, so "..." leaves nothing.
// Within the words "\r\n" becomes one space, while the double space after "Error." stays.
TEST(FaultText, TheWordsLoseTheirClosingStopAndLineBreaksOnly) {
    struct Case {
        const wchar_t *words, *expected;
    } cases[] = {
        {L"JPEG error #53", L"JPEG error #53"},
        {L"File not found", L"File not found"},
        {L"Cannot open file \"C:\\a.jpg\". Access denied. ", L"Cannot open file \"C:\\a.jpg\". Access denied"},
        {L"System Error.  Code: 8.\r\nNot enough memory.", L"System Error.  Code: 8. Not enough memory"},
        {L"...", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(FaultWords(c.words), c.expected);
}

}  // namespace
