// Flashing safely, through the real Start button and frame tick: a frame that flashes a large
// part of the screen comes no more than three times in any second, by either method; small
// frames keep the interval; the warning before the first flash and while the limit is off;
// no Start without a picture to show.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"

#include "core/resources/Texts.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
using engine::FrameMethod;
using resources::TextId;

std::wstring Warning(TextId question) {
    return std::wstring(ui::Text(TextId::FlashWarning)) + L"\r\n\r\n" + std::wstring(ui::Text(question));
}

class FlashLimit : public FlashingTest {
protected:
    void SetUp() override {
        FlashingTest::SetUp();
        flasherCalls.hold = [this](int ms) { holds.push_back(ms); };  // no look at the screen
        log_ = dir + L"frames.csv";
    }
    void TearDown() override {
        StopFlashing();
        if (Program().main) Program().main->Flasher.SetTimingLog(L"");
        FlashingTest::TearDown();
    }
    // A white picture of the screen's size, chosen as the single picture.
    void ChooseWhitePicture() {
        const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
        const testpict::Bytes white = testpict::MakeBmp(testpict::Pattern(W, H, {0xFFFFFF}), {});
        WriteBytes(dir + L"white.bmp", white.data(), white.size());
        Program().main->PictPathEdit.SetText(dir + L"white.bmp");
        Program().main->PictRB.SetChecked(true);
    }
    // Starts, runs `frames` ticks as fast as they come, stops; the log's frame lines: when each
    // was up (ms) and how long it was held back as a flash ("" for not at all).
    struct Logged {
        double upMs;
        std::string heldMs;
    };
    std::vector<Logged> Run(int frames) {
        DeleteFileW(log_.c_str());
        Program().main->Flasher.SetTimingLog(log_);
        Click();
        EXPECT_TRUE(Program().main->Flasher.Running());
        for (int i = 0; i < frames; ++i) Tick();
        Click();
        Program().main->Flasher.SetTimingLog(L"");
        std::ifstream in(std::filesystem::path(log_), std::ios::binary);
        std::vector<Logged> lines;
        std::string line;
        std::getline(in, line);  // the header
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> f;
            std::stringstream ss(line);
            for (std::string field; std::getline(ss, field, ',');) f.push_back(field);
            if (!line.empty() && line.back() == ',') f.push_back("");
            EXPECT_EQ(f.size(), 17u) << line;
            if (f.size() == 17u) lines.push_back({std::stod(f[4]), f[9]});
        }
        EXPECT_EQ(lines.size(), static_cast<size_t>(frames));
        return lines;
    }
    std::wstring log_;
};

TEST_F(FlashLimit, AWhitePictureOverTheWholeScreenComesNoMoreThanThreeTimesInAnySecond) {
    ChooseWhitePicture();
    for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        SCOPED_TRACE(method == FrameMethod::Overlay ? "in a window" : "on the screen");
        UseMethod(method);
        const auto frames = Run(5);
        ASSERT_EQ(frames.size(), 5u);
        for (size_t i = 3; i < frames.size(); ++i)
            EXPECT_GE(frames[i].upMs - frames[i - 3].upMs, 1000.0) << "frame " << i + 1;
        // The ticks come as fast as a frame takes, well over three a second: the fourth at
        // least waited, and the log says so.
        EXPECT_NE(frames[3].heldMs, "");
        for (size_t i = 0; i < 3 && method == FrameMethod::ScreenCopy; ++i) EXPECT_EQ(frames[i].heldMs, "");
        // Held back, not dropped: every tick showed its frame.
        EXPECT_EQ(holds.size(), method == FrameMethod::Overlay ? 10u : 5u);
    }
}

TEST_F(FlashLimit, FramesOnSeveralMonitorsAtOnceAreOneFlash) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    flasherCalls.monitors = [=](bool) {
        return std::vector<engine::Monitor>{{{0, 0, W / 2, H}, 96, true}, {{W / 2, 0, W, H}, 96, false}};
    };
    Program().options->PrimaryMonitorRB.SetChecked(false);
    Program().options->AllMonitorsRB.SetChecked(true);
    ChooseWhitePicture();
    const auto frames = Run(4);
    ASSERT_EQ(frames.size(), 4u);
    // Counted twice, the second tick's pair would already be a third and a fourth flash.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(frames[i].heldMs, "") << "frame " << i + 1;
    EXPECT_NE(frames[3].heldMs, "");
    EXPECT_GE(frames[3].upMs - frames[0].upMs, 1000.0);
}

TEST_F(FlashLimit, ASeeThroughFrameIsJudgedByWhatTheScreenShows) {
    // Over black: white at 50 % is a grey a fifth of the maximum bright, a flash; at 10 % it is
    // a dark grey, none.
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    ChooseWhitePicture();
    for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        UseMethod(method);
        for (const int opacity : {10, 50}) {
            SCOPED_TRACE(testing::Message() << (method == FrameMethod::Overlay ? "in a window" : "on the screen")
                                            << ", opacity " << opacity);
            HDC screen = GetDC(nullptr);
            PatBlt(screen, 0, 0, W, H, BLACKNESS);
            ReleaseDC(nullptr, screen);
            Program().options->OpacityEdit.SetValue(opacity);
            // Each run starts clear of the flashes of the one before.
            Sleep(1100);
            const auto frames = Run(4);
            ASSERT_EQ(frames.size(), 4u);
            EXPECT_EQ(frames[3].heldMs != "", opacity == 50) << frames[3].heldMs;
        }
    }
}

TEST_F(FlashLimit, ASmallTextAndTheLimitTurnedOffKeepTheirTime) {
    Program().main->FrameTextEdit.SetText(L"Кадр");
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    Program().textSettings->IsBackGroundCheck.SetChecked(true);
    for (const Logged& f : Run(5)) EXPECT_EQ(f.heldMs, "") << "a small text is no flash";
    ChooseWhitePicture();
    Program().options->FlashLimitCheck.SetChecked(false);
    const size_t asked = confirmations.size();
    for (const Logged& f : Run(5)) EXPECT_EQ(f.heldMs, "") << "the limit is off";
    EXPECT_EQ(confirmations.size(), asked + 1) << "a Start with the limit off warns";
}

TEST_F(FlashLimit, TheFirstStartWarnsOnceAndEveryStartWhileTheLimitIsOff) {
    confirmAnswer = false;
    Click();
    EXPECT_FALSE(Program().main->Flasher.Running()) << "the user would rather not";
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0], Warning(TextId::FlashStartQuestion));
    confirmAnswer = true;
    Click();
    EXPECT_TRUE(Program().main->Flasher.Running());
    EXPECT_EQ(confirmations.size(), 2u) << "not confirmed the first time: asked again";
    Click();
    Click();
    EXPECT_EQ(confirmations.size(), 2u) << "confirmed once: not asked again";
    Click();
    // Kept for the user: a new run does not ask either.
    Exit();
    Start();
    Click();
    EXPECT_TRUE(Program().main->Flasher.Running());
    EXPECT_EQ(confirmations.size(), 2u);
    Click();
    // With the limit off, every Start warns.
    Program().options->FlashLimitCheck.SetChecked(false);
    Click();
    Click();
    Click();
    EXPECT_EQ(confirmations.size(), 4u);
    EXPECT_EQ(confirmations.back(), Warning(TextId::FlashStartQuestion));
}

TEST_F(FlashLimit, TurningTheLimitOffAsksWithTheWarningsWords) {
    TOptionsForm& f = *Program().options;
    EXPECT_TRUE(f.FlashLimit()) << "on for a new user";
    confirmAnswer = false;
    SendMessageW(f.FlashLimitCheck.Handle(), BM_CLICK, 0, 0);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(confirmations[0], Warning(TextId::FlashLimitOffQuestion));
    EXPECT_TRUE(f.FlashLimit()) << "Cancel keeps it on";
    confirmAnswer = true;
    SendMessageW(f.FlashLimitCheck.Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(f.FlashLimit());
    SendMessageW(f.FlashLimitCheck.Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(f.FlashLimit());
    EXPECT_EQ(confirmations.size(), 2u) << "turning it on asks nothing";
}

TEST_F(FlashLimit, OlderSettingsLoadWithTheLimitOn) {
    Exit();
    ClearSettings();
    Put("Interval", REG_DWORD, Dword(300));
    Put("FrameMethod", REG_DWORD, Dword(1));
    Start();
    EXPECT_TRUE(Program().options->FlashLimit());
    EXPECT_FALSE(Program().options->FlashWarningSeen());
}

TEST_F(FlashLimit, NoPictureChosenNoStart) {
    const std::wstring refused = std::wstring(ui::Text(TextId::NoPictureChosen)) + L".";
    Program().main->PictRB.SetChecked(true);
    // The placeholder is refused before any warning; a path that names no file, or a folder, is
    // refused by the picture's load, which names it.
    const std::wstring folder = dir.substr(0, dir.size() - 1);
    const std::wstring none = Program().main->PictPathEdit.Text();
    for (const std::wstring& path : {none, dir + L"missing.bmp", folder}) {
        SCOPED_TRACE(testing::PrintToString(path));
        const bool placeholder = path == none;
        Program().main->PictPathEdit.SetText(path);
        Click();
        EXPECT_FALSE(Program().main->Flasher.Running());
        EXPECT_FALSE(Program().main->MainTimer.Enabled());
        const std::vector<std::wstring> told = TakeErrors();
        ASSERT_EQ(told.size(), 1u);
        if (!placeholder) {
            const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
            EXPECT_NE(told[0].find(L"«" + name + L"»"), std::wstring::npos) << testing::PrintToString(told[0]);
            confirmations.clear();
            continue;
        }
        EXPECT_EQ(told[0], refused);
        EXPECT_TRUE(confirmations.empty()) << "refused before any warning";
    }
    EXPECT_TRUE(CaptureScreen() == before) << "nothing drawn";
    // A folder in use has pictures to show; so has the text frame.
    const testpict::Bytes small = testpict::MakeBmp(testpict::Pattern(40, 30, {0x336699}), {});
    WriteBytes(dir + L"small.bmp", small.data(), small.size());
    Program().main->PictPathEdit.SetText(none);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(dir);
    Click();
    EXPECT_TRUE(Program().main->Flasher.Running());
    Click();
    Program().pictSettings->UsedFolderCheckBox.SetChecked(false);
    Program().main->TextRB.SetChecked(true);
    Click();
    EXPECT_TRUE(Program().main->Flasher.Running());
    Click();
}

}  // namespace
