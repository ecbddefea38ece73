// Random order through the real engine: the text file's lines and the folder's pictures, dealt by
// a seeded generator, recognised on the screen while each frame is up.
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "../common/TestPictures.h"
#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/FolderCycle.h"
#include "core/engine/RandomOrder.h"

#include <algorithm>

namespace {

using namespace testing_support;

constexpr std::uint32_t kSeed = 2024;

using RandomFlashing = FlashingTest;

// Red text at the top left.
void UseRedTextTopLeft() {
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(0);
}

// The order a generator with kSeed deals count items in, over frames frames.
std::vector<std::size_t> Expected(std::size_t count, int frames) {
    engine::RandomOrder order(kSeed);
    order.Reset(count);
    std::vector<std::size_t> out;
    for (int i = 0; i < frames; ++i) out.push_back(order.Next());
    return out;
}

// Which of the looks a screenshot is; -1 for none.
int Which(const std::vector<ScreenShot>& looks, const ScreenShot& shot) {
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i] == shot) return static_cast<int>(i);
    return -1;
}

TEST_F(RandomFlashing, TheTextFilesLinesComeEachOncePerRoundInTheSeededOrder) {
    UseRedTextTopLeft();
    // Saved as UTF-8 without a mark, with characters beyond the ANSI code page: the lines are
    // dealt as the reader decoded them.
    const std::vector<std::wstring> lines = {L"Один", L"Два", L"Ωμέγα", L"中文 😀", L"Пять"};
    // What each line looks like, drawn from the main window's text box.
    std::vector<ScreenShot> looks;
    Click();
    for (const auto& line : lines) {
        Program().main->FrameTextEdit.SetText(line);
        looks.push_back(Frame());
    }
    Click();
    std::string file;
    for (const auto& line : lines) {
        std::string utf8(line.size() * 4, '\0');
        utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                                            utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
        file += utf8 + "\r\n";
    }
    WriteBytes(dir + L"lines.txt", file.data(), file.size());
    Program().textSettings->TextFileCheck.SetChecked(true);
    Program().textSettings->TextFileEdit.SetText(dir + L"lines.txt");
    Program().main->FrameTextEdit.SetText(L"не из файла");

    // Off: the file's own order, as before.
    Click();
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(Which(looks, Frame()), static_cast<int>(i % 5)) << "frame " << i;
    Click();

    Program().options->RandomOrderCheck.SetChecked(true);
    Program().main->Flasher.SeedRandomOrder(kSeed);
    Click();
    DeleteFileW((dir + L"lines.txt").c_str());  // read whole at Start: the file is not needed now
    std::vector<int> shown;
    for (int i = 0; i < 15; ++i) shown.push_back(Which(looks, Frame()));
    std::vector<int> expected;
    for (std::size_t i : Expected(5, 15)) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(shown, expected);
    for (int round = 0; round < 3; ++round) {
        std::vector<int> r(shown.begin() + round * 5, shown.begin() + round * 5 + 5);
        std::sort(r.begin(), r.end());
        EXPECT_EQ(r, (std::vector<int>{0, 1, 2, 3, 4})) << "round " << round;
        if (round) {
            EXPECT_NE(shown[round * 5], shown[round * 5 - 1]) << "round " << round;
        }
    }
    EXPECT_NE(expected, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4})) << "not the file's order";
}

TEST_F(RandomFlashing, TheFoldersPicturesComeEachOncePerRoundAndABadOneIsReportedAndPassed) {
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int i = 0; i < 4; ++i) {
        testpict::Grid g{40, 30, std::vector<std::uint32_t>(40 * 30, colours[i])};
        testpict::Bytes bmp = testpict::MakeBmp(g, {});
        WriteBytes(dir + L"p" + std::to_wstring(i) + L".bmp", bmp.data(), bmp.size());
    }
    WriteBytes(dir + L"notes.txt", "x", 1);  // no picture: never dealt
    Program().main->PictRB.SetChecked(true);
    Program().main->TextRB.SetChecked(false);
    Program().pictPosition->SpeedButtonClick(Program().pictPosition->CellButton1);
    Program().pictPosition->OwnSizeRB.SetChecked(true);  // own size, top left
    Program().pictPosition->FitToScreenRB.SetChecked(false);
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Program().pictSettings->PictFolderEdit.SetText(dir);
    Program().options->RandomOrderCheck.SetChecked(true);
    Program().main->Flasher.SeedRandomOrder(kSeed);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());

    // The order the folder lists its pictures in, as the engine deals from it.
    std::vector<std::uint32_t> listed;
    for (const auto& pick : engine::FolderPictures(dir)) {
        std::wstring name = pick.path.substr(dir.size());
        listed.push_back(colours[name[1] - L'0']);
    }
    ASSERT_EQ(listed.size(), 4u);
    std::vector<std::uint32_t> shown, expected;
    for (int i = 0; i < 12; ++i) shown.push_back(Frame().At(5, 5));
    for (std::size_t i : Expected(4, 12)) expected.push_back(listed[i]);
    EXPECT_EQ(shown, expected);

    // A picture gone since Start: its frame reports the file's error, the next one moves on.
    const std::size_t next = Expected(4, 13)[12];
    const std::wstring gone = dir + L"p" + std::to_wstring(std::find(std::begin(colours), std::end(colours), listed[next]) - std::begin(colours)) + L".bmp";
    ASSERT_TRUE(DeleteFileW(gone.c_str()));
    Frame();
    ASSERT_EQ(errors.size(), 1u);
    errors.clear();
    EXPECT_NE(Frame().At(5, 5), 0u) << "flashing goes on";
}

}  // namespace
