// Flashing pictures through the real Start and frame tick: the white picture when none is
// chosen, the single file in its cell and size, the folder taken one entry per frame, and a
// bad file stopping Start with nothing left in use. The screen is read back during the hold.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "engine/Flasher.h"

#include <fstream>

namespace {

using namespace testing_support;
using engine::Rect;

// Colours as pictures and screenshots hold them (0x00RRGGBB).
constexpr std::uint32_t kWhitePixel = 0xFFFFFF;
// The byte order is the reverse of a COLORREF: red is 0xFF0000 here, while RGB(255, 0, 0) is
// 0x0000FF.
constexpr std::uint32_t kRedPixel = 0xFF0000;
constexpr std::uint32_t kBluePixel = 0x0000FF;

void WritePicture(const std::wstring& path, const testpict::Bytes& bytes) {
    WriteBytes(path, bytes.data(), bytes.size());
}

// Makes a picture of one colour. The width is widened before multiplying, so the pixel count is
// worked out in size_t and not in int.
testpict::Grid Solid(int w, int h, std::uint32_t rgb) {
    return testpict::Grid{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, rgb)};
}

// The bounding box of the pixels of one colour.
Rect AreaOf(const ScreenShot& shot, std::uint32_t rgb) {
    // The box starts inside out, so the first match sets all four sides. Right and bottom are
    // exclusive: a single match at (3, 4) gives {3, 4, 4, 5}. Without a match it stays empty and a
    // zero rectangle is returned.
    Rect r{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.At(x, y) == rgb) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.Empty() ? Rect{} : r;
}

// Compares red, green and blue separately and allows each to differ by up to 24. JPEG is lossy, so
// its colours do not come back exactly.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

using PictureFlashing = FlashingTest;

// Sets up picture frames for a cell from 1 to 9, which becomes index 0 to 8 in Cells(). Both radio
// buttons are set explicitly, so the result does not depend on one clearing the other.
void UseCell(int cell, bool fit) {
    Program().main->PictRB.SetChecked(true);
    Program().pictPosition->SpeedButtonClick(*Program().pictPosition->Cells()[static_cast<size_t>(cell - 1)]);
    Program().pictPosition->OwnSizeRB.SetChecked(!fit);
    Program().pictPosition->FitToScreenRB.SetChecked(fit);
}

TEST_F(PictureFlashing, WithNoPictureChosenTheWhitePictureCoversTheScreenInAnyCellAndSize) {
    // Start is clicked once, before the loops. Cell and size change while flashing runs, so every
    // Tick has to pick up the current settings.
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    const int all = before.width * before.height;
    for (int cell : {1, 5, 9}) {
        for (bool fit : {false, true}) {
            UseCell(cell, fit);
            Tick();
            EXPECT_EQ(CountPixels(during, kWhitePixel), all) << "cell " << cell << (fit ? " fitted" : " own size");
            EXPECT_EQ(CaptureScreen(), before) << "the screen comes back exactly";
        }
    }
}

TEST_F(PictureFlashing, TheSingleFileShowsInItsCellAtItsSize) {
    const int W = before.width, H = before.height;
    if (W != 1280 || H != 1024) GTEST_SKIP() << "the cases are for a 1280 x 1024 screen";
    // Fitting keeps the proportions: 1600 x 1200 scales by 0.8 to 1280 x 960, leaving (1024 - 960)
    // / 2 = 32 rows above, and 640 x 480 doubles to the same area. At its own size a picture
    // touches the edges its cell lies on: 200 x 100 in cell 6 starts at 1280 - 200 = 1080 and
    // (1024 - 100) / 2 = 462.
    struct Case {
        int sw, sh, cell;
        bool fit;
        Rect expected;
    } cases[] = {
        {1600, 1200, 5, true, {0, 32, 1280, 992}},
        {2560, 1025, 5, true, {0, 256, 1280, 768}},  // 512.5 rounds to the even 512
        {640, 480, 5, true, {0, 32, 1280, 992}},     // enlarged
        {1283, 100, 5, false, {0, 462, 1280, 562}},  // left -1: clipped at the screen's edge
        {1283, 100, 9, false, {0, 924, 1280, 1024}},
        {200, 100, 1, false, {0, 0, 200, 100}},
        {200, 100, 6, false, {1080, 462, 1280, 562}},
        {200, 100, 8, false, {540, 924, 740, 1024}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " cell " << c.cell << (c.fit ? " fitted" : ""));
        std::wstring file = dir + L"one.bmp";
        WritePicture(file, testpict::MakeBmp(Solid(c.sw, c.sh, kRedPixel), {}));
        Program().main->PictPathEdit.SetText(file);
        UseCell(c.cell, c.fit);
        Click();  // the single file is taken at Start
        ASSERT_TRUE(Program().main->Flasher.Running());
        Tick();
        // BMP stores the colour without loss, so the exact red can be searched for.
        EXPECT_EQ(AreaOf(during, kRedPixel), c.expected);
        EXPECT_EQ(CaptureScreen(), before);
        // Each case stops flashing again, because the same file name is rewritten and the next
        // Start has to load the new contents.
        Click();  // Stop
        ASSERT_FALSE(Program().main->Flasher.Running());
    }
}

TEST_F(PictureFlashing, TheFolderGivesOneEntryPerFrameEndlessly) {
    WritePicture(dir + L"a.bmp", testpict::MakeBmp(Solid(64, 64, kRedPixel), {}));
    { std::ofstream notes(std::string(dir.begin(), dir.end()) + "notes.txt"); notes << "x"; }
    WritePicture(dir + L"b.JPG", testpict::MakeJpeg(Solid(64, 64, kBluePixel), 3, 95));
    // The file system's own order, which the cycle follows.
    std::vector<std::wstring> order;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileExW((dir + L"*.*").c_str(), FindExInfoStandard, &fd, FindExSearchNameMatch, nullptr, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do order.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    // The dot entries and the text file count too: each uses up a frame of the cycle without
    // giving a picture.
    ASSERT_EQ(order.size(), 5u) << "., .., and three files";

    Program().main->PictRB.SetChecked(true);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(dir);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    std::uint32_t shown = kWhitePixel;  // what Start loaded: no single file, so white
    for (int tick = 0; tick < 12; ++tick) {
        // The index wraps after five entries, so tick 5 is back at the first one; twelve ticks
        // make two full rounds and two entries more. An entry that is no picture leaves shown
        // alone, as the previous picture stays on the screen.
        const std::wstring& entry = order[static_cast<size_t>(tick) % order.size()];
        if (entry == L"a.bmp") shown = kRedPixel;
        if (entry == L"b.JPG") shown = kBluePixel;
        Tick();
        // The 64 x 64 picture fitted into the middle cell covers the screen's centre.
        std::uint32_t centre = during.At(during.width / 2, during.height / 2);
        EXPECT_TRUE(Near(centre, shown)) << "tick " << tick + 1 << " after entry " << testing::PrintToString(entry)
                                         << ": " << std::hex << centre;
    }
    // Text frames leave the enumeration where it is.
    Program().main->TextRB.SetChecked(true);
    Tick();
    Program().main->PictRB.SetChecked(true);
    // The loop used up entries 0 to 11, so the next is 12 % 5 = 2. Had the text frame taken an
    // entry as well, it would be 3.
    const std::wstring& next = order[12 % order.size()];
    if (next == L"a.bmp") shown = kRedPixel;
    if (next == L"b.JPG") shown = kBluePixel;
    Tick();
    EXPECT_TRUE(Near(during.At(during.width / 2, during.height / 2), shown));
}

TEST_F(PictureFlashing, ABadSingleFileStopsStartWithNothingLeftInUse) {
    // Each case gives a broken file and the error text expected for it. A null message means that
    // only the beginning of the text is checked.
    struct Case {
        const wchar_t* name;
        testpict::Bytes bytes;
        const wchar_t* message;
    } cases[] = {
        {L"bad.bmp", testpict::Bytes{'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, L"Bitmap image is not valid."},
        {L"short.bmp", testpict::Bytes{'B', 'M', 0, 0}, L"Stream read error."},
        {L"text.jpg", testpict::Bytes{'h', 'e', 'l', 'l', 'o'}, nullptr},  // not a JPEG either
        {L"text.png", testpict::Bytes{'h', 'e', 'l', 'l', 'o'},
         L"Изображение PNG повреждено или не читается (end of stream)"},
    };
    Program().main->TextRB.SetChecked(true);  // the picture is loaded whatever the frame kind
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        std::wstring file = dir + c.name;
        WritePicture(file, c.bytes);
        Program().main->PictPathEdit.SetText(file);
        // The counts are taken after the file is written and its path set, so a difference
        // afterwards comes from the failed Start alone.
        const int gdi = ui::LiveHandles(ui::HandleKind::Gdi), kernel = ui::LiveHandles(ui::HandleKind::Kernel);
        Click();
        EXPECT_FALSE(Program().main->Flasher.Running());
        EXPECT_FALSE(Program().main->MainTimer.Enabled());
        EXPECT_EQ(Program().main->StartButton.Text(), L"Старт");
        // Neither the screen's device context nor the frame picture may be left behind; one of
        // them being set is enough to fail.
        EXPECT_FALSE(Program().main->Flasher.ScreenDC() || Program().main->Flasher.FramePicture());
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Kernel), kernel);
        // Exactly one error must have been reported. The ASSERT also guards the errors[0] reads
        // that follow.
        ASSERT_EQ(errors.size(), 1u);
        if (c.message) {
            EXPECT_EQ(errors[0], c.message);
        } else {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // test for the prefix.
            EXPECT_EQ(errors[0].rfind(L"JPEG error #", 0), 0u) << testing::PrintToString(errors[0]);
        }
        // The list is emptied so that the next case again counts from zero.
        errors.clear();
    }
}

}  // namespace
