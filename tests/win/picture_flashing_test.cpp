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

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

std::wstring TempDir() {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring d = std::wstring(dir) + L"vistrel-pictures-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(d.c_str(), nullptr);
    return d;
}

void WriteBytes(const std::wstring& path, const testpict::Bytes& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
}

testpict::Grid Solid(int w, int h, std::uint32_t rgb) {
    return testpict::Grid{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, rgb)};
}

// The bounding box of the pixels of one colour.
Rect AreaOf(const ScreenShot& shot, std::uint32_t rgb) {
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

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

class PictureFlashing : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        savedHold_ = MainForm->Flasher.Hold;
        MainForm->Flasher.Hold = [this](int) {
            ++holds;
            during = CaptureScreen();
        };
        MainForm->IntervalEdit.SetValue(9999);  // ticks come from the test, not from the clock
        MainForm->PictRB.SetChecked(true);
        MainForm->Hide();
        Pump();
        PaintPattern();
        before = CaptureScreen();
        dir = TempDir();
    }
    void TearDown() override {
        if (MainForm && MainForm->Flasher.Running()) MainForm->Flasher.Stop();
        MainForm->Flasher.Hold = savedHold_;
        RemoveFolderWithFiles(dir);
        ProgramTest::TearDown();
    }
    void Start() {
        SendMessageW(MainForm->StartBtn.Handle(), BM_CLICK, 0, 0);
        Pump();
    }
    void Tick() {
        during = {};
        MainForm->MainTimerTimer();
    }
    void UseCell(int cell, bool fit) {
        MainForm->PictRB.SetChecked(true);
        PictPositionForm->SpeedButtonClick(*PictPositionForm->Cells()[static_cast<size_t>(cell - 1)]);
        PictPositionForm->OwnSizeRB.SetChecked(!fit);
        PictPositionForm->FitToScreenRB.SetChecked(fit);
    }

    ScreenShot before, during;
    int holds = 0;
    std::wstring dir;

private:
    std::function<void(int)> savedHold_;
};

TEST_F(PictureFlashing, WithNoPictureChosenTheWhitePictureCoversTheScreenInAnyCellAndSize) {
    Start();
    ASSERT_TRUE(MainForm->Flasher.Running());
    const int all = before.width * before.height;
    for (int cell : {1, 5, 9}) {
        for (bool fit : {false, true}) {
            UseCell(cell, fit);
            Tick();
            EXPECT_EQ(CountPixels(during, kWhite), all) << "cell " << cell << (fit ? " fitted" : " own size");
            EXPECT_EQ(CaptureScreen(), before) << "the screen comes back exactly";
        }
    }
}

TEST_F(PictureFlashing, TheSingleFileShowsInItsCellAtItsSize) {
    const int W = before.width, H = before.height;
    if (W != 1280 || H != 1024) GTEST_SKIP() << "the cases are for a 1280 x 1024 screen";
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
        WriteBytes(file, testpict::MakeBmp(Solid(c.sw, c.sh, kRed), {}));
        MainForm->PictPathEdit.SetText(file);
        UseCell(c.cell, c.fit);
        Start();  // the single file is taken at Start
        ASSERT_TRUE(MainForm->Flasher.Running());
        Tick();
        EXPECT_EQ(AreaOf(during, kRed), c.expected);
        EXPECT_EQ(CaptureScreen(), before);
        Start();  // Stop
        ASSERT_FALSE(MainForm->Flasher.Running());
    }
}

TEST_F(PictureFlashing, TheFolderGivesOneEntryPerFrameEndlessly) {
    WriteBytes(dir + L"a.bmp", testpict::MakeBmp(Solid(64, 64, kRed), {}));
    { std::ofstream notes(std::string(dir.begin(), dir.end()) + "notes.txt"); notes << "x"; }
    WriteBytes(dir + L"b.JPG", testpict::MakeJpeg(Solid(64, 64, kBlue), 3, 95));
    // The file system's own order, which the cycle follows.
    std::vector<std::wstring> order;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileExW((dir + L"*.*").c_str(), FindExInfoStandard, &fd, FindExSearchNameMatch, nullptr, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do order.push_back(fd.cFileName);
    while (FindNextFileW(h, &fd));
    FindClose(h);
    ASSERT_EQ(order.size(), 5u) << "., .., and three files";

    PictSettingsForm->UsedFolderCheckBox.SetChecked(true);
    PictSettingsForm->PictFolderEdit.SetText(dir);
    Start();
    ASSERT_TRUE(MainForm->Flasher.Running());
    std::uint32_t shown = kWhite;  // what Start loaded: no single file, so white
    for (int tick = 0; tick < 12; ++tick) {
        const std::wstring& entry = order[static_cast<size_t>(tick) % order.size()];
        if (entry == L"a.bmp") shown = kRed;
        if (entry == L"b.JPG") shown = kBlue;
        Tick();
        // The 64 x 64 picture fitted into the middle cell covers the screen's centre.
        std::uint32_t centre = during.At(during.width / 2, during.height / 2);
        EXPECT_TRUE(Near(centre, shown)) << "tick " << tick + 1 << " after entry " << testing::PrintToString(entry)
                                         << ": " << std::hex << centre;
    }
    // Text frames leave the enumeration where it is.
    MainForm->TextRB.SetChecked(true);
    Tick();
    MainForm->PictRB.SetChecked(true);
    const std::wstring& next = order[12 % order.size()];
    if (next == L"a.bmp") shown = kRed;
    if (next == L"b.JPG") shown = kBlue;
    Tick();
    EXPECT_TRUE(Near(during.At(during.width / 2, during.height / 2), shown));
}

TEST_F(PictureFlashing, ABadSingleFileStopsStartWithNothingLeftInUse) {
    struct Case {
        const wchar_t* name;
        testpict::Bytes bytes;
        const wchar_t* message;
    } cases[] = {
        {L"bad.bmp", testpict::Bytes{'X', 'Y', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0}, L"Bitmap image is not valid."},
        {L"short.bmp", testpict::Bytes{'B', 'M', 0, 0}, L"Stream read error."},
        {L"text.png", testpict::Bytes{'h', 'e', 'l', 'l', 'o'}, nullptr},  // not a JPEG either
    };
    MainForm->TextRB.SetChecked(true);  // the picture is loaded whatever the frame kind
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        std::wstring file = dir + c.name;
        WriteBytes(file, c.bytes);
        MainForm->PictPathEdit.SetText(file);
        const int gdi = ui::LiveHandles(ui::HandleKind::Gdi), kernel = ui::LiveHandles(ui::HandleKind::Kernel);
        Start();
        EXPECT_FALSE(MainForm->Flasher.Running());
        EXPECT_FALSE(MainForm->MainTimer.Enabled());
        EXPECT_EQ(MainForm->StartBtn.Text(), L"Старт");
        EXPECT_FALSE(MainForm->Flasher.ScreenDC() || MainForm->Flasher.FramePicture());
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Kernel), kernel);
        ASSERT_EQ(errors.size(), 1u);
        if (c.message) {
            EXPECT_EQ(errors[0], c.message);
        } else {
            EXPECT_EQ(errors[0].rfind(L"JPEG error #", 0), 0u) << testing::PrintToString(errors[0]);
        }
        errors.clear();
    }
}

}  // namespace
