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
constexpr std::uint32_t kRedPixel = 0xFF0000;
constexpr std::uint32_t kBluePixel = 0x0000FF;
constexpr std::uint32_t kGreenPixel = 0x00FF00;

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

// The colour at the screen's centre while the frame was up, as one of the pictures' colours.
std::uint32_t CentreOf(const ScreenShot& shot) {
    if (shot.pixels.empty()) return 0x000001;  // no frame
    const std::uint32_t centre = shot.At(shot.width / 2, shot.height / 2);
    for (std::uint32_t c : {kRedPixel, kBluePixel, kGreenPixel, kWhitePixel})
        if (Near(centre, c)) return c;
    return centre;
}

void UseFolder(const std::wstring& dir) {
    Program().main->PictRB.SetChecked(true);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(dir);
}

TEST_F(PictureFlashing, EveryFrameOfAFolderIsOneOfItsPicturesFromTheFirstTick) {
    WritePicture(dir + L"a.bmp", testpict::MakeBmp(Solid(64, 64, kRedPixel), {}));
    { std::ofstream notes(std::string(dir.begin(), dir.end()) + "notes.txt"); notes << "x"; }
    WritePicture(dir + L"b.JPG", testpict::MakeJpeg(Solid(64, 64, kBluePixel), 3, 95));
    WritePicture(dir + L"c.bmp", testpict::MakeBmp(Solid(64, 64, kGreenPixel), {}));
    CreateDirectoryW((dir + L"sub").c_str(), nullptr);
    // The pictures in the file system's own order, which the cycle follows.
    std::vector<std::uint32_t> order;
    for (const std::wstring& entry : EntriesOf(dir)) {
        if (entry == L"a.bmp") order.push_back(kRedPixel);
        if (entry == L"b.JPG") order.push_back(kBluePixel);
        if (entry == L"c.bmp") order.push_back(kGreenPixel);
    }
    ASSERT_EQ(order.size(), 3u);
    // A single picture that would show first were the folder's "." and ".." frames of their own.
    const std::wstring single = dir + L"..\\vistrel-single.bmp";
    WritePicture(single, testpict::MakeBmp(Solid(64, 64, kWhitePixel), {}));
    Program().main->PictPathEdit.SetText(single);
    UseFolder(dir);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    for (int tick = 0; tick < 9; ++tick)
        EXPECT_EQ(CentreOf(Frame()), order[static_cast<size_t>(tick) % 3]) << "tick " << tick + 1;
    // Text frames leave the enumeration where it is.
    Program().main->TextRB.SetChecked(true);
    Tick();
    Program().main->PictRB.SetChecked(true);
    EXPECT_EQ(CentreOf(Frame()), order[0]);
    EXPECT_TRUE(errors.empty());
    DeleteFileW(single.c_str());
}

TEST_F(PictureFlashing, ADamagedPictureInTheFolderIsPassedOverAndToldOnceAStart) {
    WritePicture(dir + L"a.bmp", testpict::MakeBmp(Solid(64, 64, kRedPixel), {}));
    WritePicture(dir + L"b.jpg", testpict::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 'J', 'F'});  // cut short
    WritePicture(dir + L"c.bmp", testpict::MakeBmp(Solid(64, 64, kBluePixel), {}));
    UseFolder(dir);
    Click();
    std::vector<std::uint32_t> seen;
    holds.clear();
    for (int tick = 0; tick < 6; ++tick) seen.push_back(CentreOf(Frame()));  // three passes
    EXPECT_EQ(holds.size(), 6u) << "every frame came";
    for (std::uint32_t c : seen) EXPECT_TRUE(c == kRedPixel || c == kBluePixel) << std::hex << c;
    EXPECT_NE(seen[0], seen[1]);
    ASSERT_EQ(errors.size(), 1u) << "one box over the passes";
    EXPECT_EQ(errors[0].rfind(L"JPEG error #", 0), 0u) << testing::PrintToString(errors[0]);
    EXPECT_NE(errors[0].find(L": изображение «b.jpg» в папке " + dir + L". Оно пропускается"), std::wstring::npos)
        << testing::PrintToString(errors[0]);
    errors.clear();
    Click();
    Click();  // told again after a new Start
    for (int tick = 0; tick < 3; ++tick) Tick();
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(PictureFlashing, AFolderOfWhichNothingLoadsStopsFlashingWithOneMessage) {
    WritePicture(dir + L"a.bmp", testpict::Bytes{'X', 'Y', 0, 0});
    WritePicture(dir + L"b.bmp", testpict::Bytes{'B', 'M', 0, 0});
    UseFolder(dir);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    holds.clear();
    Tick();
    EXPECT_TRUE(holds.empty());
    EXPECT_FALSE(Program().main->Flasher.Running());
    EXPECT_EQ(Program().main->StartButton.Text(), L"Старт");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(L"Ни одно изображение папки " + dir + L" не удалось показать (", 0), 0u)
        << testing::PrintToString(errors[0]);
    errors.clear();
    EXPECT_EQ(CaptureScreen(), before);
}

TEST_F(PictureFlashing, AFolderWithoutAPictureIsToldAtStartAndTheSinglePictureFlashesOrNothingStarts) {
    { std::ofstream notes(std::string(dir.begin(), dir.end()) + "notes.txt"); notes << "x"; }
    UseFolder(dir);
    const std::wstring caption = L"«Параметры вывода изображения».";
    Click();  // no single picture either: nothing to flash but a white screen, so no Start
    EXPECT_FALSE(Program().main->Flasher.Running());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"Папка изображений " + dir + L" не найдена или в ней нет изображений BMP, JPEG или PNG, а в "
                                                       L"главном окне изображение не выбрано, поэтому показывать нечего. "
                                                       L"Положите изображения в папку, выберите другую папку в окне " +
                             caption.substr(0, caption.size() - 1) + L" или выберите изображение в главном окне.");
    errors.clear();
    EXPECT_EQ(CaptureScreen(), before) << "nothing drawn";
    const std::wstring single = dir + L"..\\vistrel-single-red.bmp";
    WritePicture(single, testpict::MakeBmp(Solid(64, 64, kRedPixel), {}));
    Program().main->PictPathEdit.SetText(single);
    Click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"В папке " + dir + L" нет изображений BMP, JPEG или PNG, поэтому показывается изображение "
                                             L"«vistrel-single-red.bmp» из главного окна. Положите изображения в папку "
                                             L"или выберите другую папку в окне " + caption);
    errors.clear();
    for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(CentreOf(Frame()), kRedPixel);
    EXPECT_TRUE(errors.empty()) << "told at Start, not at every frame";
    DeleteFileW(single.c_str());
}

TEST_F(PictureFlashing, AFolderThatIsNotThereIsToldOnceAndThePictureBeforeItFlashes) {
    const std::wstring gone = dir + L"gone\\";
    const std::wstring single = dir + L"single.bmp";
    WritePicture(single, testpict::MakeBmp(Solid(64, 64, kRedPixel), {}));
    Program().main->PictPathEdit.SetText(single);
    UseFolder(gone);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"Папка изображений " + gone + L" не найдена: пока её нет, показывается изображение из главного "
                                                        L"окна или последнее показанное. Выберите папку в окне "
                                                        L"«Параметры вывода изображения».");
    errors.clear();
    for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(CentreOf(Frame()), kRedPixel);
    // It comes while flashing: its pictures; gone again: the last of them, and nothing told.
    CreateDirectoryW(gone.c_str(), nullptr);
    WritePicture(gone + L"b.bmp", testpict::MakeBmp(Solid(64, 64, kBluePixel), {}));
    EXPECT_EQ(CentreOf(Frame()), kBluePixel);
    RemoveFolderWithFiles(gone);
    EXPECT_EQ(CentreOf(Frame()), kBluePixel);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PictureFlashing, WithTextChosenADamagedPictureIsLoadedAndToldOnlyOnceItIsShown) {
    const std::wstring file = dir + L"damaged.jpg";
    WritePicture(file, testpict::Bytes{'h', 'e', 'l', 'l', 'o'});
    Program().main->PictPathEdit.SetText(file);
    Program().main->TextRB.SetChecked(true);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running()) << "the text flashes";
    EXPECT_TRUE(errors.empty());
    holds.clear();
    Tick();
    EXPECT_EQ(holds.size(), 1u);
    // Switched to the picture while flashing: loaded at that tick, told once, its frames skipped.
    Program().main->PictRB.SetChecked(true);
    for (int tick = 0; tick < 3; ++tick) Tick();
    EXPECT_EQ(holds.size(), 1u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(L"JPEG error #", 0), 0u) << testing::PrintToString(errors[0]);
    EXPECT_NE(errors[0].find(L": изображение «damaged.jpg» в папке " + dir +
                             L". Кадры с изображением пропускаются; выберите другое изображение и нажмите «Стоп» и «Старт»."),
              std::wstring::npos)
        << testing::PrintToString(errors[0]);
    errors.clear();
    EXPECT_EQ(CaptureScreen(), before);
    Program().main->TextRB.SetChecked(true);
    Tick();
    EXPECT_EQ(holds.size(), 2u);
}

TEST_F(PictureFlashing, ABadSingleFileStopsAStartWithThePictureNamedAndNothingLeftInUse) {
    struct Case {
        const wchar_t* name;
        testpict::Bytes bytes;
        const wchar_t* words;  // before the file's name; none: a JPEG error of the library's code
    } cases[] = {
        {L"bad.bmp", testpict::Bytes{'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, L"Bitmap image is not valid"},
        {L"short.bmp", testpict::Bytes{'B', 'M', 0, 0}, L"Stream read error"},
        {L"text.jpg", testpict::Bytes{'h', 'e', 'l', 'l', 'o'}, nullptr},  // not a JPEG either
        {L"text.png", testpict::Bytes{'h', 'e', 'l', 'l', 'o'},
         L"Изображение PNG повреждено или не читается (end of stream)"},
        {L"gone.jpg", {}, L"Cannot open file \""},  // named, then deleted
    };
    Program().main->PictRB.SetChecked(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        std::wstring file = dir + c.name;
        if (c.bytes.empty()) DeleteFileW(file.c_str());
        else WritePicture(file, c.bytes);
        Program().main->PictPathEdit.SetText(file);
        const int gdi = ui::LiveHandles(ui::HandleKind::Gdi), kernel = ui::LiveHandles(ui::HandleKind::Kernel);
        Click();
        EXPECT_FALSE(Program().main->Flasher.Running());
        EXPECT_FALSE(Program().main->MainTimer.Enabled());
        EXPECT_EQ(Program().main->StartButton.Text(), L"Старт");
        EXPECT_FALSE(Program().main->Flasher.ScreenDC() || Program().main->Flasher.FramePicture());
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Kernel), kernel);
        ASSERT_EQ(errors.size(), 1u);
        const std::wstring& shown = errors[0];
        EXPECT_EQ(shown.rfind(c.words ? c.words : L"JPEG error #", 0), 0u) << testing::PrintToString(shown);
        const std::wstring named = L": изображение «" + std::wstring(c.name) + L"» в папке " + dir +
                                   L". Выберите другое изображение кнопкой с папкой рядом с его именем или выберите «Текст».";
        EXPECT_EQ(shown.size() >= named.size() ? shown.substr(shown.size() - named.size()) : shown, named);
        errors.clear();
    }
}

}  // namespace
