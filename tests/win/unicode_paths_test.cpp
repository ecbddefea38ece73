// Paths the ANSI code page cannot hold (Greek, Chinese), as a user gets them: the text file and
// the picture file chosen in the real file chooser, the picture folder in the folder chooser,
// stored at exit, loaded at the next start, and opened when flashing starts.
#include "../common/TestPictures.h"
#include "../common/TextEncodings.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"
#include "ui/AnsiText.h"

namespace {

using namespace testing_support;

constexpr std::uint32_t kRedPixel = 0xFF0000;
constexpr std::uint32_t kBluePixel = 0x0000FF;

testpict::Grid Solid(int w, int h, std::uint32_t rgb) {
    return testpict::Grid{w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, rgb)};
}

// Opens the file chooser with `open`, types the full path into its name box and takes it. The
// chooser closing ends the wait; a box it showed instead is cancelled at the bound, and the path
// the caller then checks is not there.
void ChooseFile(const std::function<void()>& open, const std::wstring& path) {
    bool typed = false;
    RunWhileModal(open, [&] {
        auto dialogs = ThreadDialogs();
        if (typed) return dialogs.empty();
        if (dialogs.empty()) return false;
        SendMessageW(dialogs.front(), CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(path.c_str()));
        SetDlgItemTextW(dialogs.front(), edt1, path.c_str());
        PostMessageW(dialogs.front(), WM_COMMAND, IDOK, 0);
        typed = true;
        return false;
    });
}

using UnicodePaths = FlashingTest;

TEST_F(UnicodePaths, ChosenStoredLoadedAndOpened) {
    ASSERT_EQ(GetACP(), 1251u) << "the tests run with the Russian code page";
    const std::wstring folder = dir + L"Ωμέγα 中文\\";
    const std::wstring textFile = folder + L"слова 词.txt";
    const std::wstring pictureFile = folder + L"φως 光.bmp";
    const std::wstring pictureFolder = folder + L"Φάκελος 图片\\";
    RemoveFolderWithFiles(folder);  // what a run that was ended left
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(pictureFolder.c_str(), nullptr));
    ASSERT_NE(ui::FromAnsi(ui::ToAnsi(textFile)), textFile) << "the code page cannot hold these names";
    const std::string text = kUtf16LeMark + ToUtf16(u"Привет, мир\r\n", true);
    WriteBytes(textFile, text.data(), text.size());
    const testpict::Bytes red = testpict::MakeBmp(Solid(64, 64, kRedPixel), {});
    WriteBytes(pictureFile, red.data(), red.size());
    const testpict::Bytes blue = testpict::MakeBmp(Solid(64, 64, kBluePixel), {});
    WriteBytes(pictureFolder + L"синий 蓝.bmp", blue.data(), blue.size());

    // Chosen in the dialogs.
    ChooseFile([] { Program().textSettings->SelectTextFileButton.Click(); }, textFile);
    Program().textSettings->TextFileCheck.SetChecked(true);
    ChooseFile([] { Program().main->OpenPicButtonClick(); }, pictureFile);
    bool pressed = false;
    RunWhileModal([] { Program().pictSettings->SelectFolderButtonClick(); },
               [&] {
                   if (pressed) return !Program().selectFolder->Visible();
                   if (!Program().selectFolder->Visible()) return false;
                   EXPECT_TRUE(Program().selectFolder->ShellTreeView.SelectPath(
                       pictureFolder.substr(0, pictureFolder.size() - 1)));
                   SendMessageW(Program().selectFolder->OkButton.Handle(), BM_CLICK, 0, 0);
                   pressed = true;
                   return false;
               });
    EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), textFile);
    EXPECT_EQ(Program().main->PictPathEdit.Text(), pictureFile);
    EXPECT_EQ(Program().pictSettings->PictFolderEdit.Text(), pictureFolder);

    // Stored at exit and loaded at the next start.
    Exit();
    Start();
    Program().main->IntervalEdit.SetValue(9999);
    EXPECT_EQ(Program().textSettings->TextFileEdit.Text(), textFile);
    EXPECT_TRUE(Program().textSettings->TextFileCheck.Checked());
    EXPECT_EQ(Program().main->PictPathEdit.Text(), pictureFile);
    EXPECT_EQ(Program().pictSettings->PictFolderEdit.Text(), pictureFolder);

    // Opened: the text file's line, as typed; the picture file; the folder's picture.
    Program().textSettings->TextFileCheck.SetChecked(false);
    Program().main->TextRB.SetChecked(true);
    Program().main->FrameTextEdit.SetText(L"Привет, мир");
    Click();
    const ScreenShot typed = Frame();
    Click();
    Program().textSettings->TextFileCheck.SetChecked(true);
    Program().main->FrameTextEdit.SetText(L"не из файла");
    Click();
    EXPECT_TRUE(Program().main->Flasher.TextFromFile());
    EXPECT_TRUE(Frame() == typed) << "the file's line as typed";
    Click();

    Program().main->PictRB.SetChecked(true);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running()) << "the picture file loads";
    ScreenShot shot = Frame();
    EXPECT_EQ(shot.At(shot.width / 2, shot.height / 2), kRedPixel) << "the picture file shows";
    Click();
    Program().pictSettings->UsedFolderCheckBox.SetChecked(true);
    Click();
    bool blueShown = false;
    for (int tick = 0; tick < 4 && !blueShown; ++tick) {
        shot = Frame();
        blueShown = shot.At(shot.width / 2, shot.height / 2) == kBluePixel;
    }
    EXPECT_TRUE(blueShown) << "the folder's picture shows";
    Click();
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
