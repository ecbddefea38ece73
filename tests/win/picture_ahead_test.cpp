// Folder pictures decoded ahead on a worker, through the real Start and frame tick: each frame
// shows or reports what a load at that frame would, also when a file changes after it was read
// ahead; the worker goes with Stop, a failed Start and folder mode switched off, leaving nothing
// behind; a JPEG drawn reduced is held at the size it is drawn; and a frame whose picture was not
// ready says so in the timing log. The screen is read back during the hold.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "engine/Flasher.h"
#include "engine/PictureAhead.h"

#include <jerror.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace testing_support;
using engine::Rect;

constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

testpict::Grid Solid(int w, int h, std::uint32_t rgb) {
    return testpict::Grid{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, rgb)};
}
void WriteJpeg(const std::wstring& path, int w, int h, std::uint32_t rgb) {
    const testpict::Bytes bytes = testpict::MakeJpeg(Solid(w, h, rgb), 3, 90);
    WriteBytes(path, bytes.data(), bytes.size());
}

bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 24) return false;
    return true;
}

// The bounding box of the pixels near one colour.
Rect AreaNear(const ScreenShot& shot, std::uint32_t rgb) {
    Rect r{shot.width, shot.height, 0, 0};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (Near(shot.At(x, y), rgb)) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.Empty() ? Rect{} : r;
}

// Waits, bounded, for the worker to have the next picture ready.
bool AwaitReady() {
    for (int i = 0; i < 2000; ++i) {
        if (Program().main->Flasher.PictureReadyAhead()) return true;
        Sleep(5);
    }
    return false;
}

void UseFolder(const std::wstring& folder, bool fit = true) {
    Program().main->PictRB.SetChecked(true);
    Program().pictPosition->SpeedButtonClick(Program().pictPosition->CellButton5);
    Program().pictPosition->OwnSizeRB.SetChecked(!fit);
    Program().pictPosition->FitToScreenRB.SetChecked(fit);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(folder);
}

using DecodeAhead = FlashingTest;

TEST_F(DecodeAhead, EachFrameShowsOrReportsWhatALoadAtThatFrameWould) {
    WriteJpeg(dir + L"a.jpg", 64, 64, kRed);
    WriteJpeg(dir + L"b.jpg", 64, 64, kBlue);
    WriteBytes(dir + L"bad.jpg", "hello", 5);
    WriteBytes(dir + L"notes.txt", "x", 1);
    // The pictures in the folder's order: each frame shows the next one that loads.
    std::vector<std::wstring> pictures;
    for (const std::wstring& entry : EntriesOf(dir))
        if (entry.size() > 4 && entry.substr(entry.size() - 4) == L".jpg") pictures.push_back(entry);
    ASSERT_EQ(pictures.size(), 3u);
    UseFolder(dir);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    std::uint32_t bColour = kBlue;
    std::set<std::wstring> told;
    std::size_t next = 0;  // the picture the coming frame reaches first
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame + 1 << ", from " << testing::PrintToString(pictures[next]));
        ASSERT_TRUE(Program().main->Flasher.DecodingAhead()) << "the next picture is under way or ready";
        ASSERT_TRUE(AwaitReady());
        if (frame >= 2 && bColour == kBlue && pictures[next] == L"b.jpg") {
            // Changed after it was read ahead: the frame shows what the file holds now.
            WriteJpeg(dir + L"b.jpg", 80, 80, kGreen);
            bColour = kGreen;
        }
        if (frame == 3) {
            // Damaged from now on, whether or not it was read ahead: passed over and told once,
            // as a load at its frame would tell it.
            WriteBytes(dir + L"a.jpg", "hello", 5);
        }
        // What the frame shows and tells: the failures it passes over, then its picture.
        std::vector<std::wstring> expectedErrors;
        std::uint32_t shown = 0;
        for (;; next = (next + 1) % pictures.size()) {
            const std::wstring& p = pictures[next];
            if (p == L"bad.jpg" || (p == L"a.jpg" && frame >= 3)) {
                if (told.insert(p).second)
                    expectedErrors.push_back(L"JPEG error #" + std::to_wstring(JERR_NO_SOI) + L": изображение «" + p + L"»");
                continue;
            }
            shown = p == L"a.jpg" ? kRed : bColour;
            next = (next + 1) % pictures.size();
            break;
        }
        Tick();
        const std::vector<std::wstring> reported = TakeErrors();
        ASSERT_EQ(reported.size(), expectedErrors.size()) << testing::PrintToString(reported);
        for (std::size_t i = 0; i < reported.size(); ++i) {
            EXPECT_EQ(reported[i].substr(0, expectedErrors[i].size()), expectedErrors[i]);
            EXPECT_NE(reported[i].find(L"Оно пропускается"), std::wstring::npos);
        }
        ASSERT_FALSE(during.pixels.empty()) << "a frame was held";
        const std::uint32_t centre = during.At(during.width / 2, during.height / 2);
        EXPECT_TRUE(Near(centre, shown)) << std::hex << centre;
    }
    EXPECT_EQ(told, (std::set<std::wstring>{L"a.jpg", L"bad.jpg"}));
    EXPECT_EQ(bColour, kGreen);
}

TEST_F(DecodeAhead, TheWorkerGoesWithStopAFailedStartAndFolderModeOffLeavingNothingBehind) {
    WriteJpeg(dir + L"a.jpg", 64, 64, kRed);
    // A 12-megapixel photo, so that a Stop meets its decode under way.
    WriteJpeg(dir + L"big.jpg", 3000, 4000, kBlue);
    const int gdi = ui::LiveHandles(ui::HandleKind::Gdi), kernel = ui::LiveHandles(ui::HandleKind::Kernel);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Thread), 0);
    UseFolder(dir);
    for (int round = 0; round < 2; ++round) {
        Click();
        ASSERT_TRUE(Program().main->Flasher.Running());
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Thread), 1);
        EXPECT_TRUE(Program().main->Flasher.DecodingAhead());
        // The second time, through the folder to the small picture: the big one's decode may be
        // under way when Stop comes.
        for (int tick = 0; tick < 6 && round == 1 && Program().main->Flasher.FramePicture()->width != 64; ++tick)
            Tick();
        Click();
        ASSERT_FALSE(Program().main->Flasher.Running());
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Thread), 0) << "round " << round;
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi) << "round " << round;
        EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Kernel), kernel) << "round " << round;
    }

    // Folder mode off: nothing is decoded ahead; on again, the cycle goes on where it was.
    Click();
    ASSERT_TRUE(AwaitReady());
    Program().pictSettings->UsedFolderCheckBox.SetChecked(false);
    Tick();
    EXPECT_FALSE(Program().main->Flasher.DecodingAhead());
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Tick();
    EXPECT_TRUE(Program().main->Flasher.DecodingAhead());
    // Another folder: its pictures come, none of the old one's.
    const std::wstring other = dir + L"other\\";
    CreateDirectoryW(other.c_str(), nullptr);
    WriteJpeg(other + L"g.jpg", 64, 64, kGreen);
    Program().pictSettings->PictFolderEdit.SetText(other);
    for (int tick = 0; tick < 3; ++tick) Tick();
    EXPECT_TRUE(Near(during.At(during.width / 2, during.height / 2), kGreen));
    Click();
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Thread), 0);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Kernel), kernel);

    // A Start that fails makes no worker: on the single picture, which shows with the folder off.
    Program().pictSettings->UsedFolderCheckBox.SetChecked(false);
    WriteBytes(dir + L"bad.bmp", "XY", 2);
    Program().main->PictPathEdit.SetText(dir + L"bad.bmp");
    Click();
    EXPECT_FALSE(Program().main->Flasher.Running());
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Thread), 0);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Kernel), kernel);
    RemoveFolderWithFiles(other);
}

TEST_F(DecodeAhead, AJpegDrawnReducedIsHeldAtTheSizeItIsDrawnInTheSameRectangle) {
    const int W = before.width, H = before.height;
    if (W != 1280 || H != 1024) GTEST_SKIP() << "the cases are for a 1280 x 1024 screen";
    struct Case {
        int w, h;
        bool fit;
        int pixelW, pixelH;  // the bitmap held
        Rect drawn;
    } cases[] = {
        {1600, 1200, true, 1280, 960, {0, 32, 1280, 992}},
        {2400, 3200, true, 768, 1024, {256, 0, 1024, 1024}},  // portrait, decoded at 3/8 and scaled down
        {640, 480, true, 640, 480, {0, 32, 1280, 992}},       // enlarged: decoded whole
        {300, 200, false, 300, 200, {490, 412, 790, 612}},    // own size: whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.fit ? " fitted" : ""));
        // The single file at Start, then the same picture from the folder.
        WriteJpeg(dir + L"one.jpg", c.w, c.h, kRed);
        Program().main->PictPathEdit.SetText(dir + L"one.jpg");
        const std::wstring folder = dir + L"folder\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        WriteJpeg(folder + L"p.jpg", c.w, c.h, kBlue);
        UseFolder(folder, c.fit);
        Program().pictSettings->UsedFolderCheckBox.SetChecked(false);
        Click();
        ASSERT_TRUE(Program().main->Flasher.Running());
        const engine::Picture* picture = Program().main->Flasher.FramePicture();
        EXPECT_EQ(picture->width, c.w);
        EXPECT_EQ(picture->height, c.h);
        EXPECT_EQ(picture->pixelWidth, c.pixelW);
        EXPECT_EQ(picture->pixelHeight, c.pixelH);
        Tick();
        EXPECT_EQ(AreaNear(during, kRed), c.drawn);
        Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
        for (int tick = 0; tick < 3 && Program().main->Flasher.FramePicture()->width != c.w; ++tick) Tick();
        Tick();
        for (int tick = 0; tick < 3 && !Near(during.At(W / 2, H / 2), kBlue); ++tick) Tick();
        EXPECT_EQ(AreaNear(during, kBlue), c.drawn);
        EXPECT_EQ(Program().main->Flasher.FramePicture()->pixelWidth, c.pixelW);
        EXPECT_EQ(Program().main->Flasher.FramePicture()->pixelHeight, c.pixelH);
        EXPECT_EQ(CaptureScreen(), before);
        Click();
        RemoveFolderWithFiles(folder);
    }
}

TEST_F(DecodeAhead, AFrameWhosePictureIsNotReadyWaitsForItAndTheLogSaysSo) {
    WriteJpeg(dir + L"p.jpg", 64, 64, kRed);
    const std::wstring log = dir + L"frames.csv";
    WriteBytes(log, "", 0);  // there before the folder's order is taken
    const std::vector<std::wstring> order = EntriesOf(dir);
    Program().main->Flasher.SetTimingLog(log);
    UseFolder(dir);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    std::vector<bool> waited;
    std::uint32_t shown = kWhite;
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::wstring& entry : order) {
            // The folder's only picture is its every frame.
            if (entry != L"p.jpg") continue;
            SCOPED_TRACE(testing::Message() << "pass " << pass + 1 << ", entry " << testing::PrintToString(entry));
            const bool picture = true;
            ASSERT_TRUE(AwaitReady());
            // The first time round the file changes after it was read ahead: its frame waits for
            // it to be read again. The second time it is ready.
            const bool change = pass == 0 && picture;
            if (change) WriteJpeg(dir + L"p.jpg", 96, 96, kGreen);
            if (picture) shown = kGreen;
            Tick();
            ASSERT_FALSE(during.pixels.empty());
            EXPECT_TRUE(Near(during.At(during.width / 2, during.height / 2), shown));
            waited.push_back(change);
        }
    }
    Click();
    Program().main->Flasher.SetTimingLog(L"");  // closes the file
    std::ifstream in(std::filesystem::path(log), std::ios::binary);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frame,method,monitors,asked_ms,up_ms,down_ms,achieved_ms,refreshes,picture_wait_ms,flash_wait_ms,"
                    "mask_asked_ms,mask_up_ms,mask_down_ms,mask_achieved_ms,mask_refreshes,before_up_ms,before_down_ms\r");
    for (size_t i = 0; i < waited.size(); ++i) {
        ASSERT_TRUE(std::getline(in, line)) << "frame " << i + 1;
        // The picture's wait is the last but one field before the mask's seven.
        std::string fields = line;
        for (int mask = 0; mask < 8; ++mask) fields = fields.substr(0, fields.rfind(','));
        const std::string wait = fields.substr(fields.rfind(',') + 1);
        if (waited[i]) {
            EXPECT_FALSE(wait.empty()) << "frame " << i + 1 << ": " << line;
            if (!wait.empty()) {
                EXPECT_GE(std::stod(wait), 0.0);
            }
        } else {
            EXPECT_EQ(wait, "") << "frame " << i + 1 << ": " << line;
        }
    }
}

}  // namespace
