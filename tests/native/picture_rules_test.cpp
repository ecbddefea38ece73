/*
 * Checks the rules for names, first bytes, fault texts, rounding, placement and memory by running
 * tables of inputs against known answers. The tests share no state and touch no files, so they can
 * run in any order. In most of them a loop walks the table and prints the row's input with a
 * failure, which shows the broken row. The placement tests build their cell through the dialog's
 * own marks, so a change in how marks become a cell shows up here as a wrong rectangle.
 */
#include "core/dialogs/OptionRules.h"
#include "core/engine/PictureRules.h"
#include "core/engine/Rounding.h"
#include "core/engine/PictureMemory.h"
#include "core/engine/PictureKinds.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// A dot counts only when no backslash or colon follows it, so a dotted folder or a stream name
// yields no extension. A trailing space is kept, which makes ".BMP " differ from ".BMP". A name
// ending in a dot gives "." and not an empty string.
TEST(PictureRules, ExtensionIsFromTheLastDotUpperCasedLatinOnly) {
    struct Case { const wchar_t* name; const wchar_t* ext; };
    const Case cases[] = {
        {L"photo.Jpeg", L".JPEG"}, {L".", L"."}, {L"..", L"."}, {L"readme", L""},
        {L"C:\\Pictures\\a.bmp", L".BMP"}, {L"a.tar.gz", L".GZ"}, {L"x.", L"."},
        {L"C:\\dir.jpg\\name", L""}, {L"C:\\dir.v1\\", L""}, {L"a.b:stream", L""},
        {L"снимок.бмп", L".бмп"}, {L"x.JpЕg", L".JPЕG"},  // Cyrillic Е stays as it is
        {L"x.bmp ", L".BMP "}, {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(UpperExtension(c.name), c.ext) << testing::PrintToString(std::wstring(c.name));
}

// The two columns differ in their fallback. A single file with an unknown or absent extension is
// taken as JPEG, while a folder entry with the same name is skipped as None. That is why .jpe and
// .jfif open singly but are not picked up from a folder.
TEST(PictureRules, SingleFileIsBitmapForBmpPngForPngAndFolderEntriesNeedAPictureExtension) {
    struct Case { const wchar_t* name; PictureKind single, entry; };
    const Case cases[] = {
        {L"a.bmp", PictureKind::Bitmap, PictureKind::Bitmap},
        {L"a.BmP", PictureKind::Bitmap, PictureKind::Bitmap},
        {L"b.JPG", PictureKind::Jpeg, PictureKind::Jpeg},
        {L"x.JPEG", PictureKind::Jpeg, PictureKind::Jpeg},
        {L"x.jpe", PictureKind::Jpeg, PictureKind::None},
        {L"x.jfif", PictureKind::Jpeg, PictureKind::None},
        {L"x.png", PictureKind::Png, PictureKind::Png},
        {L"Screenshot.PNG", PictureKind::Png, PictureKind::Png},
        {L"notes.txt", PictureKind::Jpeg, PictureKind::None},
        {L".", PictureKind::Jpeg, PictureKind::None},
        {L"..", PictureKind::Jpeg, PictureKind::None},
        {L"noextension", PictureKind::Jpeg, PictureKind::None},
        {L"Изображение не выбрано", PictureKind::Jpeg, PictureKind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfSingleFile(c.name), c.single) << testing::PrintToString(std::wstring(c.name));
        EXPECT_EQ(KindOfFolderEntry(c.name), c.entry) << testing::PrintToString(std::wstring(c.name));
    }
}

// The kind by name is the fallback when no signature matches. A PNG needs its eight signature
// bytes in full: with seven the name decides again. In most rows the name and the bytes disagree,
// so a result taken from the wrong source fails.
TEST(PictureRules, FirstBytesSayWhatAPictureIsBeforeItsName) {
    using B = std::vector<std::uint8_t>;
    struct Case { const char* what; B bytes; PictureKind byName, kind; };
    const Case cases[] = {
        {"PNG named .jpg", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0}, PictureKind::Jpeg, PictureKind::Png},
        {"JPEG named .png", {0xFF, 0xD8, 0xFF, 0xE1}, PictureKind::Png, PictureKind::Jpeg},
        {"BMP named .jpeg", {'B', 'M', 0, 0}, PictureKind::Jpeg, PictureKind::Bitmap},
        {"JPEG named .bmp", {0xFF, 0xD8, 0xFF, 0xDB}, PictureKind::Bitmap, PictureKind::Jpeg},
        {"text named .jpg", {'h', 'e', 'l', 'l', 'o'}, PictureKind::Jpeg, PictureKind::Jpeg},
        {"empty .bmp", {}, PictureKind::Bitmap, PictureKind::Bitmap},
        {"PNG signature cut", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, PictureKind::Jpeg, PictureKind::Jpeg},
        {"one byte", {'B'}, PictureKind::Png, PictureKind::Png},
    };
    // The empty row passes size 0 with a data pointer that may be null.
    for (const Case& c : cases) EXPECT_EQ(KindOfContent(c.bytes.data(), c.bytes.size(), c.byName), c.kind) << c.what;
}

TEST(PictureRules, TheOpenDialogsFilterNamesEveryKindsExtensions) {
    EXPECT_EQ(PictureFilter(L"Графические файлы"),
              L"Графические файлы (*.bmp; *.jpg; *.jpeg; *.png)|*.bmp;*.jpg;*.jpeg;*.png");
    // Every extension the filter offers is one the folder takes and the single file is read by.
    for (const PictureKindLine& line : PictureKindTable())
        for (std::wstring_view ext : line.extensions) {
            // An empty entry would make the name a bare "x", which a folder entry reads as None
            // and not as the line's kind.
            if (ext.empty()) continue;
            const std::wstring name = L"x" + std::wstring(ext);
            EXPECT_EQ(KindOfFolderEntry(name), line.kind);
            EXPECT_EQ(KindOfSingleFile(name), line.kind);
            // The fallback is None here, so the line's kind can come only from its signature
            // bytes.
            EXPECT_EQ(KindOfContent(reinterpret_cast<const std::uint8_t*>(line.signature.data()), line.signature.size(),
                                    PictureKind::None),
                      line.kind);
        }
}

// A fault with a MessageId keeps its English wording in either language, with the number filled in
// where the text has one. A fault without one uses the TextId, which is translated, and puts the
// decoder's reason in brackets after it.
TEST(PictureRules, ADecodersFaultIsToldInTheUsersLanguageOrInTheFrameworksWords) {
    using resources::Language;
    using resources::MessageId;
    struct Case { PictureFault fault; Language language; const wchar_t* text; };
    const Case cases[] = {
        {{MessageId::JpegError, {}, 42, {}}, Language::Russian, L"JPEG error #42"},
        {{MessageId::BitmapNotValid, {}, 0, {}}, Language::English, L"Bitmap image is not valid"},
        {{MessageId::StreamReadError, {}, 0, {}}, Language::Russian, L"Stream read error"},
        {{std::nullopt, resources::TextId::PngError, 0, "invalid signature"}, Language::English,
         L"The PNG picture is damaged or cannot be read (invalid signature)"},
        {{std::nullopt, resources::TextId::PngError, 0, "crc"}, Language::Russian,
         L"Изображение PNG повреждено или не читается (crc)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FaultText(c.fault, c.language), c.text);
}

// Only an exact half goes to the even side: 2.5 gives 2, but 2.5000001 gives 3. A value too large
// for int, such as 1e30, stops at 2147483647.
TEST(PictureRules, RoundingSendsHalvesToTheEvenNeighbour) {
    struct Case { double value; int rounded; };
    const Case cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {512.5, 512}, {513.5, 514}, {-0.5, 0},
        {-2.5, -2}, {-3.5, -4}, {2.4999999, 2}, {2.5000001, 3}, {7.0, 7}, {1e30, 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

// The cell as the picture position window gives it with cell n marked (none for 0).
PictureCell Cell(int n) {
    // The marks start out false, and cell n sits at index n - 1. Any n outside 1 to 9 leaves them
    // unmarked.
    dialogs::CellMarks marks{};
    if (n >= 1 && n <= 9) marks[n - 1] = true;
    return dialogs::CellOfMarks(marks);
}

TEST(PictureRules, PlacementTable) {
    // The picture's size is sw by sh, the area's W by H. Rows that list four numbers in expected
    // take the default of draw.
    struct Case {
        int sw, sh, W, H;
        bool fit;
        int cell;
        PictureRect expected;
    };
    // In the first row the ratios are 1600 / 1280 = 1.25 and 1200 / 1024 = 1.17, so 1.25 decides:
    // the height is 1200 / 1.25 = 960 and the top (1024 - 960) / 2 = 32. At own size a width of
    // 1283 centred gives -3 / 2 = -1, and at the right edge 1280 - 1283 = -3.
    const Case cases[] = {
        // Fitted: the larger ratio decides, the other side is rounded half to even.
        {1600, 1200, 1280, 1024, true, 5, {0, 32, 1280, 960}},
        {640, 480, 1280, 1024, true, 5, {0, 32, 1280, 960}},
        {2560, 1025, 1280, 1024, true, 5, {0, 256, 1280, 512}},
        {1000, 2048, 1280, 1024, true, 5, {390, 0, 500, 1024}},
        {1000, 2048, 1280, 1024, true, 9, {780, 0, 500, 1024}},
        {1, 1, 1280, 1024, true, 1, {0, 0, 1024, 1024}},
        // Own size: halving truncates toward zero, also below zero; nothing is clamped.
        {1283, 100, 1280, 1024, false, 5, {-1, 462, 1283, 100}},
        {1283, 100, 1280, 1024, false, 6, {-3, 462, 1283, 100}},
        {1283, 100, 1280, 1024, false, 4, {0, 462, 1283, 100}},
        {1283, 1027, 1280, 1024, false, 5, {-1, -1, 1283, 1027}},
        {1283, 1027, 1280, 1024, false, 9, {-3, -3, 1283, 1027}},
        {3000, 3000, 1280, 1024, false, 8, {-860, -1976, 3000, 3000}},
        // The nine cells and none for a small picture.
        {100, 50, 1280, 1024, false, 1, {0, 0, 100, 50}},
        {100, 50, 1280, 1024, false, 2, {590, 0, 100, 50}},
        {100, 50, 1280, 1024, false, 3, {1180, 0, 100, 50}},
        {100, 50, 1280, 1024, false, 4, {0, 487, 100, 50}},
        {100, 50, 1280, 1024, false, 5, {590, 487, 100, 50}},
        {100, 50, 1280, 1024, false, 6, {1180, 487, 100, 50}},
        {100, 50, 1280, 1024, false, 7, {0, 974, 100, 50}},
        {100, 50, 1280, 1024, false, 8, {590, 974, 100, 50}},
        {100, 50, 1280, 1024, false, 9, {1180, 974, 100, 50}},
        {100, 50, 1280, 1024, false, 0, {0, 0, 100, 50}},
        {100, 50, 1280, 1024, true, 0, {0, 0, 1280, 640}},
        // An empty picture: nothing visible at own size, nothing drawn when fitted.
        {0, 0, 1280, 1024, false, 5, {640, 512, 0, 0}},
        {0, 0, 1280, 1024, true, 5, {0, 0, 0, 0, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " fit " << c.fit << " cell " << c.cell);
        PictureRect r = PlacePicture(c.sw, c.sh, c.W, c.H, c.fit, Cell(c.cell));
        // The fields are compared one by one so that a failure names the side that is off.
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
        EXPECT_EQ(r.draw, c.expected.draw);
    }
}

TEST(PictureRules, LaterCellTestsOverrideEarlierOnes) {
    // Two flat buttons (not reachable by clicking, but by code): the later tests win.
    dialogs::CellMarks f{};
    f[0] = f[8] = true;  // cells 1 and 9
    // Cell 9 puts the corner at 1280 - 100 = 1180 and 1024 - 50 = 974; cell 1 would have given 0,
    // 0.
    EXPECT_EQ(PlacePicture(100, 50, 1280, 1024, false, dialogs::CellOfMarks(f)), (PictureRect{1180, 974, 100, 50}));
}

TEST(PictureRules, MemoryCheckRefusesWhatCannotBeHeld) {
    // Rows are padded to four bytes. Seven pixels at 1 bit need one byte, stored as 4, times 3
    // rows is 12; at 24 bits, 21 bytes become 24, and 3 rows make 72.
    EXPECT_EQ(PictureBytes(7, 3, 1), 12u);
    EXPECT_EQ(PictureBytes(7, 3, 24), 72u);
    EXPECT_EQ(PictureBytes(65535, 65535, 32), 65535ull * 65535 * 4);
    // An oversized side yields UINT64_MAX, even though 2^40 * 4 would still fit in 64 bits.
    EXPECT_EQ(PictureBytes(1ull << 40, 1, 32), UINT64_MAX);
    const MemoryRoom plenty{64ull << 30, 128ull << 40};
    EXPECT_TRUE(PictureFits(PictureBytes(6000, 4000, 24), plenty));
    // About 16 GiB is refused although the room given is 64 GiB, so there is a limit that does not
    // depend on the room.
    EXPECT_FALSE(PictureFits(PictureBytes(65535, 65535, 32), plenty));
    EXPECT_FALSE(PictureFits(PictureBytes(60000, 60000, 24), plenty));
    EXPECT_FALSE(PictureFits(500ull << 20, MemoryRoom{400ull << 20, 128ull << 40}));
    // 500 MiB is refused with 520 MiB in the second figure, so some of that room has to stay free
    // beyond the picture itself.
    EXPECT_FALSE(PictureFits(500ull << 20, MemoryRoom{64ull << 30, 520ull << 20}));
}

}  // namespace
