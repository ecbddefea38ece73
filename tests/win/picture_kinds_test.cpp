// Pictures as people have them, through the real Start and frame tick with the screen read back
// during the hold: photos turned upright by their Exif orientation, PNG of any name with its
// transparency over the screen by both frame methods, damaged PNG files, and smooth scaling with
// the exact pixel copy one choice away.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "engine/Flasher.h"
#include "core/engine/Pixels.h"
#include "core/engine/PictureRules.h"

#include <set>

namespace {

using namespace testing_support;
using engine::PictureRect;
using testpict::kBlue;
using testpict::kGreen;
using testpict::kRed;

class PictureKinds : public FlashingTest {
protected:
    void UseCell(int cell, bool fit) {
        Program().main->PictRB.SetChecked(true);
        Program().pictPosition->SpeedButtonClick(*Program().pictPosition->Cells()[static_cast<size_t>(cell - 1)]);
        Program().pictPosition->OwnSizeRB.SetChecked(!fit);
        Program().pictPosition->FitToScreenRB.SetChecked(fit);
    }
    std::wstring Write(const std::wstring& name, const testpict::Bytes& bytes) {
        const std::wstring path = dir + name;
        WriteBytes(path, bytes.data(), bytes.size());
        return path;
    }
    // Start on the single picture file, one tick, Stop.
    ScreenShot FlashOnce(const std::wstring& path) {
        Program().main->PictPathEdit.SetText(path);
        Click();
        EXPECT_TRUE(Program().main->Flasher.Running());
        ScreenShot shot = Frame();
        Click();
        return shot;
    }
    // The nearest of the four corner colours seen at the corners of the box from (left, top) to
    // (right, bottom), both included.
    static testpict::Corners CornersAt(const ScreenShot& shot, int left, int top, int right, int bottom) {
        return {testpict::NearestCorner(shot.At(left, top)), testpict::NearestCorner(shot.At(right, top)),
                testpict::NearestCorner(shot.At(left, bottom)), testpict::NearestCorner(shot.At(right, bottom))};
    }
    void TearDown() override {
        UseMethod(engine::FrameMethod::ScreenCopy);
        Program().options->SmoothScalingCheck.SetChecked(true);
        FlashingTest::TearDown();
    }
};

TEST_F(PictureKinds, EachExifOrientationShowsThePhotoUprightAtOwnSizeAndFitted) {
    const int W = before.width, H = before.height;
    const testpict::Grid stored = testpict::FourCorners(96, 64);
    for (int tag = 1; tag <= 8; ++tag) {
        const std::wstring path = Write(L"photo" + std::to_wstring(tag) + L".jpg",
                                        testpict::MakeJpeg(stored, 3, 95, false, testpict::ExifSegment(tag, tag % 2 == 0)));
        for (bool fit : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(tag) + (fit ? " fitted" : " own size"));
            UseCell(5, fit);
            const ScreenShot shot = FlashOnce(path);
            ASSERT_EQ(shot.width, W);
            // The turned size is what the placement uses.
            const int sw = tag >= 5 ? 64 : 96, sh = tag >= 5 ? 96 : 64;
            const PictureRect r = engine::PlacePicture(sw, sh, W, H, fit, {engine::CellColumn::Centre, engine::CellRow::Centre});
            const int in = fit ? 40 : 4;  // clear of the JPEG's and the scaling's blur at the middle lines
            const testpict::Corners seen =
                CornersAt(shot, r.left + in, r.top + in, r.left + r.width - 1 - in, r.top + r.height - 1 - in);
            const testpict::Corners& want = testpict::kTurned[tag];
            EXPECT_EQ(seen.tl, want.tl);
            EXPECT_EQ(seen.tr, want.tr);
            EXPECT_EQ(seen.bl, want.bl);
            EXPECT_EQ(seen.br, want.br);
            // Nothing of the turned picture falls outside its rectangle.
            if (!fit) {
                EXPECT_EQ(shot.At(r.left - 1, r.top + 10), before.At(r.left - 1, r.top + 10));
                EXPECT_EQ(shot.At(r.left + 10, r.top + r.height), before.At(r.left + 10, r.top + r.height));
            }
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PictureKinds, AFullSizePhoneShotTurnedByItsTagShowsUprightAtOwnSizeAndFitted) {
    // 24 MP as a phone stores a portrait shot: landscape pixels and the tag for a quarter turn
    // clockwise (6), or for half round (3), with the smooth scaling the program starts with.
    const int W = before.width, H = before.height;
    const testpict::Grid stored = testpict::FourCorners(6000, 4000);
    for (int tag : {6, 3}) {
        const std::wstring path = Write(L"IMG_2026121" + std::to_wstring(tag) + L".jpg",
                                        testpict::MakeJpeg(stored, 3, 85, false, testpict::ExifSegment(tag, false, 12)));
        for (bool fit : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(tag) + (fit ? " fitted" : " own size"));
            UseCell(5, fit);
            const ScreenShot shot = FlashOnce(path);
            ASSERT_EQ(shot.width, W);
            const int sw = tag >= 5 ? 4000 : 6000, sh = tag >= 5 ? 6000 : 4000;
            const PictureRect r = engine::PlacePicture(sw, sh, W, H, fit, {engine::CellColumn::Centre, engine::CellRow::Centre});
            // The middle of each quarter of what is seen of the picture (the picture's middle is
            // the middle of what is seen, at own size as fitted).
            const int left = std::max(r.left, 0), top = std::max(r.top, 0);
            const int right = std::min(r.left + r.width, W), bottom = std::min(r.top + r.height, H);
            const int w = right - left, h = bottom - top;
            EXPECT_EQ(CornersAt(shot, left + w / 4, top + h / 4, left + 3 * w / 4, top + 3 * h / 4), testpict::kTurned[tag]);
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

// A PNG whose alpha runs from clear at the left to opaque at the right, half clear in its middle
// rows, over colours that change in both directions.
testpict::Bytes HalfClearPng(int w, int h, std::vector<std::uint8_t>& premultiplied) {
    return testpict::MakeAlphaPng(
        w, h,
        [w, h](int x, int y) -> std::array<std::uint8_t, 4> {
            const std::uint8_t a = y >= h / 3 && y < 2 * h / 3 ? 128 : static_cast<std::uint8_t>(x * 255 / (w - 1));
            return {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(255 - y * 3),
                    static_cast<std::uint8_t>((x * y) & 0xFF), a};
        },
        premultiplied);
}

TEST_F(PictureKinds, AHalfTransparentPngIsBlendedOverTheScreenExactlyByBothMethods) {
    const int W = before.width, H = before.height;
    constexpr int kW = 60, kH = 45;
    std::vector<std::uint8_t> png;
    const std::wstring path = Write(L"half clear.png", HalfClearPng(kW, kH, png));
    // A window beneath repaints the pattern wherever a window of ours leaves it, as the user's
    // own program would.
    PatternBeneath beneath;
    Pump();
    before = CaptureScreen();
    for (bool fit : {false, true}) {
        UseCell(5, fit);
        const PictureRect r =
            engine::PlacePicture(kW, kH, W, H, fit, {engine::CellColumn::Centre, engine::CellRow::Centre});
        // What the screen must show: the picture, smoothly scaled when fitted, blended over what
        // lay there.
        std::vector<std::uint8_t> drawn(static_cast<size_t>(r.width) * r.height * 4);
        engine::ScaleSmooth(png.data(), kW, kH, kW * 4, drawn.data(), r.width, r.height, r.width * 4);
        std::vector<std::uint8_t> want(drawn.size());
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const std::uint32_t under = before.At(r.left + x, r.top + y);
                std::uint8_t* d = &want[(static_cast<size_t>(y) * r.width + x) * 4];
                d[0] = under & 0xFF, d[1] = (under >> 8) & 0xFF, d[2] = (under >> 16) & 0xFF, d[3] = 0;
            }
        engine::BlendOver(drawn.data(), r.width * 4, want.data(), r.width * 4, r.width, r.height);
        for (auto method : {engine::FrameMethod::ScreenCopy, engine::FrameMethod::Overlay}) {
            SCOPED_TRACE(std::string(method == engine::FrameMethod::ScreenCopy ? "screen copy" : "frame window") +
                         (fit ? ", fitted" : ", own size"));
            UseMethod(method);
            const ScreenShot shot = FlashOnce(path);
            ASSERT_EQ(shot.width, W);
            int wrong = 0;
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x) {
                    const std::uint8_t* d = &want[(static_cast<size_t>(y) * r.width + x) * 4];
                    const std::uint32_t expected = std::uint32_t{d[2]} << 16 | std::uint32_t{d[1]} << 8 | d[0];
                    if (shot.At(r.left + x, r.top + y) != expected && wrong++ < 5)
                        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << shot.At(r.left + x, r.top + y)
                                      << " instead of " << expected;
                }
            EXPECT_EQ(wrong, 0);
            // Around it the screen is untouched, and after the hold all of it comes back.
            if (!fit) {
                EXPECT_EQ(shot.At(r.left - 1, r.top - 1), before.At(r.left - 1, r.top - 1));
                EXPECT_EQ(shot.At(r.left + kW, r.top + kH), before.At(r.left + kW, r.top + kH));
            }
            Pump();
            Sleep(100);
            Pump();
            EXPECT_EQ(CaptureScreen(), before);
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PictureKinds, APictureIsReadAsWhatItsFirstBytesSay) {
    const int W = before.width, H = before.height;
    const testpict::Grid red = testpict::Pattern(40, 30, {kRed});
    testpict::PngSpec green{40, 30, 2, 8, {}, {}, {}};
    for (int i = 0; i < 40 * 30; ++i) green.rows.insert(green.rows.end(), {0, 255, 0});
    struct Case { const wchar_t* name; testpict::Bytes bytes; std::uint32_t colour; };
    const Case cases[] = {
        {L"png named.jpg", testpict::MakePng(green), kGreen},
        {L"jpeg named.png", testpict::MakeJpeg(red, 3, 100), kRed},
        {L"bmp named.jpeg", testpict::MakeBmp(red, {24}), kRed},
        {L"Снимок экрана.PNG", testpict::MakePng(green), kGreen},
    };
    UseCell(5, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const ScreenShot shot = FlashOnce(Write(c.name, c.bytes));
        ASSERT_EQ(shot.width, W);
        EXPECT_EQ(testpict::NearestCorner(shot.At(W / 2, H / 2)), c.colour);
        EXPECT_EQ(shot.At(W / 2 - 20, H / 2 - 15) & 0xF0F0F0, c.colour & 0xF0F0F0);
    }
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(PictureKinds, PngEntriesOfTheFolderAreShownAndADamagedOneIsReportedWhileFlashingGoesOn) {
    const int W = before.width, H = before.height;
    const std::wstring folder = dir + L"pictures\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    testpict::PngSpec blue{30, 20, 2, 8, {}, {}, {}};
    for (int i = 0; i < 30 * 20; ++i) blue.rows.insert(blue.rows.end(), {0, 0, 255});
    testpict::Bytes damaged = testpict::MakePng(blue);
    damaged[damaged.size() - 20] ^= 0x5A;  // within the compressed pixels
    Write(L"pictures\\blue.png", testpict::MakePng(blue));
    Write(L"pictures\\damaged.png", damaged);
    UseCell(5, false);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(folder);
    Program().main->PictPathEdit.SetText(L"");
    const int gdi = ui::LiveHandles(ui::HandleKind::Gdi);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    std::set<std::uint32_t> shown;
    int reported = 0;
    for (int tick = 0; tick < 8; ++tick) {
        Tick();
        for (const std::wstring& e : TakeErrors()) {
            ++reported;
            EXPECT_EQ(e.rfind(L"Изображение PNG повреждено или не читается (", 0), 0u) << testing::PrintToString(e);
            EXPECT_GT(e.size(), 48u) << "the decoder's reason follows";
        }
        if (during.width) shown.insert(during.At(W / 2, H / 2));
    }
    EXPECT_TRUE(Program().main->Flasher.Running());
    EXPECT_EQ(reported, 1) << "told once a Start";
    EXPECT_TRUE(shown.count(kBlue));
    Click();
    // The next picture is decoded ahead while flashing, so the count is read once Stop has
    // given everything back.
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi) << "nothing of the damaged file is left";
    Program().pictSettings->UsedFolderCheckBox.SetChecked(false);
}

TEST_F(PictureKinds, SmoothScalingAveragesFineDetailAndTheExactCopyIsOneChoiceAway) {
    const int W = before.width, H = before.height;
    // A one-pixel checkerboard of twice the screen's size, fitted: halved in each direction.
    testpict::Grid board{2 * W, 2 * H, {}};
    for (int y = 0; y < 2 * H; ++y)
        for (int x = 0; x < 2 * W; ++x) board.pixels.push_back((x + y) % 2 ? 0xFFFFFFu : 0x000000u);
    const std::wstring path = Write(L"board.bmp", testpict::MakeBmp(board, {24}));
    UseCell(5, true);
    auto greys = [&](const ScreenShot& shot) {
        std::set<std::uint32_t> seen;
        for (int y = H / 4; y < 3 * H / 4; y += 7)
            for (int x = W / 4; x < 3 * W / 4; x += 5) seen.insert(shot.At(x, y));
        return seen;
    };
    // Smooth, the default: every pixel is the mean of two black and two white ones.
    ASSERT_TRUE(Program().options->SmoothScalingCheck.Checked());
    const std::set<std::uint32_t> smooth = greys(FlashOnce(path));
    EXPECT_EQ(smooth, (std::set<std::uint32_t>{0x808080})) << "one grey, 128 = 510 / 4 rounded";
    // The exact copy: black or white, one pixel of the picture each.
    Program().options->SmoothScalingCheck.SetChecked(false);
    const std::set<std::uint32_t> exact = greys(FlashOnce(path));
    for (std::uint32_t c : exact) EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << std::hex << c;
    // At its own size the copy is one to one whatever the choice.
    testpict::Grid small{64, 48, {}};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) small.pixels.push_back((x + y) % 2 ? 0xFFFFFFu : 0x000000u);
    const std::wstring own = Write(L"small.bmp", testpict::MakeBmp(small, {24}));
    UseCell(1, false);
    for (bool smoothOn : {true, false}) {
        Program().options->SmoothScalingCheck.SetChecked(smoothOn);
        const ScreenShot shot = FlashOnce(own);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) wrong += shot.At(x, y) != small.At(x, y);
        EXPECT_EQ(wrong, 0) << (smoothOn ? "smooth" : "exact");
    }
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
