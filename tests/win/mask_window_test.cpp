// The mask window through the real program: its values as a first start, a stored key and its
// repairs give them, what the frames are told, OK and Cancel (and a picture mask with no file),
// its two lines, the options window's button that opens it and Start refusing a picture mask
// with no file.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include <dlgs.h>

#include "dialogs/MaskForm.h"
#include "dialogs/OptionsForm.h"
#include "settings/SettingsTransfer.h"

namespace {

using namespace testing_support;

class MaskWindow : public ErrorCaptureTest {
protected:
    void Start(const wchar_t* commandLine = L"") override {
        ErrorCaptureTest::Start(commandLine);
        Program().main->Show();
        Pump();
    }
    static TMaskForm& Mask() { return *Program().mask; }
    static engine::FrameOptions Frames() { return Program().main->FrameOptionsNow(); }
    // The mask window opened as the user opens it, changed by edit, closed by `close` (a click
    // on one of its buttons, or a key).
    void RunMask(const std::function<void(TMaskForm&)>& edit, const std::function<void(TMaskForm&)>& close) {
        WhileModal([] { Mask().Execute(); },
                   [&] {
                       if (!Mask().Visible()) return false;
                       edit(Mask());
                       close(Mask());
                       return true;
                   });
        Pump();
    }
    static void Ok(TMaskForm& f) { SendMessageW(f.OkButton.Handle(), BM_CLICK, 0, 0); }
    static void CancelIt(TMaskForm& f) { SendMessageW(f.CancelButton.Handle(), BM_CLICK, 0, 0); }
    static void Press(ui::Control& c) { SendMessageW(c.Handle(), BM_CLICK, 0, 0); }
    static std::optional<StoredValue> Kept(const char* name) { return StoredAt(Reading::Wide, name); }
};

void ExpectMask(const engine::MaskOptions& m, engine::MaskKind kind, const std::wstring& path, int holdMs,
                bool before) {
    EXPECT_EQ(m.kind, kind);
    EXPECT_EQ(m.picturePath, path);
    EXPECT_EQ(m.holdMs, holdMs);
    EXPECT_EQ(m.before, before);
}

TEST_F(MaskWindow, AFirstStartHasNoMaskAndAFixedInterval) {
    Start();
    ExpectMask(Frames().mask, engine::MaskKind::None, L"", 50, false);
    EXPECT_EQ(Frames().intervalMaxMs, 0);
    TMaskForm& f = Mask();
    EXPECT_TRUE(f.NoMaskRB.Checked());
    EXPECT_EQ(f.MaskDurationEdit.Value(), 50);
    EXPECT_FALSE(f.IntervalVariesCheck.Checked());
    f.MakeControls();
    EXPECT_FALSE(IsWindowEnabled(f.IntervalMaxEdit.Handle())) << "greyed while the interval is fixed";
    EXPECT_FALSE(IsWindowEnabled(f.MaskPathEdit.Handle())) << "greyed but for a picture mask";
    EXPECT_FALSE(IsWindowEnabled(f.MaskDurationEdit.Handle())) << "greyed without a mask";
    EXPECT_EQ(f.IntervalLineLabel.Text(), L"Кадры идут через каждые 1000 мс (интервал главного окна).");
    EXPECT_EQ(f.MaskOnScreenLabel.Text(), L"") << "no mask, nothing to tell";
}

// What is stored reaches the window and the frames, repaired as the other windows repair theirs,
// and is written back at exit as the window holds it.
TEST_F(MaskWindow, StoredValuesReachTheFramesRepairedAndAreWrittenBackAsHeld) {
    struct Case {
        const char* name;
        std::int32_t kind, duration, before, bound;
        engine::MaskKind wantKind;
        int wantDuration;
        bool wantBefore;
        int wantBound;
    };
    const Case cases[] = {
        {"as stored", 1, 17, 1, 2500, engine::MaskKind::FromFrame, 17, true, 2500},
        {"a picture mask", 2, 250, 0, 9999, engine::MaskKind::Picture, 250, false, 9999},
        {"out of every range", 7, 999, 5, 100, engine::MaskKind::None, 250, true, 300},
        {"below every range", -1, 0, -3, -20, engine::MaskKind::None, 1, false, 0},
        {"a bound above its range", 1, 1, 0, 20000, engine::MaskKind::FromFrame, 1, false, 9999},
    };
    const std::wstring path = L"C:\\Маски ☃\\узор Ω.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        PutWide("MaskPath", REG_SZ,
                Bytes(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t)));
        Put("MaskKind", REG_DWORD, Dword(c.kind));
        Put("MaskLong", REG_DWORD, Dword(c.duration));
        Put("MaskBefore", REG_DWORD, Dword(c.before));
        Put("IntervalMax", REG_DWORD, Dword(c.bound));
        Start();
        EXPECT_TRUE(TakeErrors().empty());
        ExpectMask(Frames().mask, c.wantKind, path, c.wantDuration, c.wantBefore);
        EXPECT_EQ(settings::Model().Number(settings::ValueId::IntervalMax), c.wantBound);
        EXPECT_EQ(Frames().intervalMaxMs, c.wantBound == 0 ? 0 : std::max(c.wantBound, 1000));
        Exit();
        EXPECT_EQ(Kept("MaskKind"), (StoredValue{REG_DWORD, Dword(static_cast<std::int32_t>(c.wantKind))}));
        EXPECT_EQ(Kept("MaskLong"), (StoredValue{REG_DWORD, Dword(c.wantDuration)}));
        EXPECT_EQ(Kept("MaskBefore"), (StoredValue{REG_DWORD, Dword(c.wantBefore ? 1 : 0)}));
        EXPECT_EQ(Kept("IntervalMax"), (StoredValue{REG_DWORD, Dword(c.wantBound)}));
    }
}

TEST_F(MaskWindow, AValueOfAWrongKindIsToldAndTheOnesBeforeItCount) {
    Put("MaskKind", REG_DWORD, Dword(1));
    Put("MaskLong", REG_SZ, Sz("17"));
    Put("IntervalMax", REG_DWORD, Dword(2000));
    Start();
    const auto shown = TakeErrors();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], L"Invalid data type for 'MaskLong'");
    ExpectMask(Frames().mask, engine::MaskKind::FromFrame, L"", 50, false);
    EXPECT_EQ(Frames().intervalMaxMs, 0) << "the values after it keep their defaults";
}

// A settings file carries the mask's values to another computer; its import counts at once.
TEST_F(MaskWindow, ASettingsFileCarriesTheMaskAndTheBound) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring file = std::wstring(temp) + L"маска настройки.ini";
    const std::wstring path = L"D:\\日本\\маска ☃.png";
    Put("MaskKind", REG_DWORD, Dword(2));
    PutWide("MaskPath", REG_SZ, Bytes(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t)));
    Put("MaskLong", REG_DWORD, Dword(33));
    Put("MaskBefore", REG_DWORD, Dword(1));
    Put("IntervalMax", REG_DWORD, Dword(4321));
    Start();
    settings::ExportSettings(file);
    Exit();
    ClearSettings();
    Start();
    ExpectMask(Frames().mask, engine::MaskKind::None, L"", 50, false);
    EXPECT_TRUE(settings::ImportSettings(file).empty());
    ExpectMask(Frames().mask, engine::MaskKind::Picture, path, 33, true);
    EXPECT_EQ(Frames().intervalMaxMs, 4321);
    EXPECT_TRUE(Mask().PictureRB.Checked());
    Exit();
    EXPECT_EQ(Kept("IntervalMax"), (StoredValue{REG_DWORD, Dword(4321)}));
    DeleteFileW(file.c_str());
}

// The bound the user set is kept; the frames are told the interval while it is the larger.
TEST_F(MaskWindow, TheBoundIsNeverBelowTheIntervalAndIsKeptAsSet) {
    Put("IntervalMax", REG_DWORD, Dword(2000));
    Start();
    EXPECT_EQ(Frames().intervalMaxMs, 2000);
    EXPECT_EQ(Mask().IntervalLineLabel.Text(), L"Каждый интервал случайный: от 1000 до 2000 мс.");
    Program().main->IntervalEdit.SetValue(3000);
    EXPECT_EQ(Frames().intervalMs, 3000);
    EXPECT_EQ(Frames().intervalMaxMs, 3000);
    EXPECT_EQ(Mask().IntervalLineLabel.Text(),
              L"Граница не больше интервала главного окна: кадры идут через каждые 3000 мс.");
    Program().main->IntervalEdit.SetValue(500);
    EXPECT_EQ(Frames().intervalMaxMs, 2000) << "the spread asked for comes back";
    Exit();
    EXPECT_EQ(Kept("IntervalMax"), (StoredValue{REG_DWORD, Dword(2000)}));
}

TEST_F(MaskWindow, OkMakesTheChoicesCountAndTheyAreKept) {
    Start();
    RunMask(
        [](TMaskForm& f) {
            Press(f.FromFrameRB);
            f.MaskDurationEdit.SetText(L"17");
            Press(f.MaskBeforeCheck);
            Press(f.IntervalVariesCheck);
            f.IntervalMaxEdit.SetText(L"12345");  // typed beyond the range: OK brings it in
            // A change counts at the next frame, as in the options window; OK keeps it.
            EXPECT_EQ(Frames().mask.kind, engine::MaskKind::FromFrame);
            EXPECT_EQ(Frames().intervalMaxMs, 9999) << "a bound typed beyond its range, as its repair takes it";
        },
        Ok);
    ExpectMask(Frames().mask, engine::MaskKind::FromFrame, L"", 17, true);
    EXPECT_EQ(Frames().intervalMaxMs, 9999);
    EXPECT_EQ(Mask().IntervalMaxEdit.Text(), L"9999") << "the box shows the number that counts";
    // Written within a second, as every window's change is.
    EXPECT_TRUE(PumpUntil([&] { return Kept("MaskLong") == StoredValue{REG_DWORD, Dword(17)}; }, 5));
    EXPECT_EQ(Kept("MaskKind"), (StoredValue{REG_DWORD, Dword(1)}));
    EXPECT_EQ(Kept("IntervalMax"), (StoredValue{REG_DWORD, Dword(9999)}));
    Exit();
    Start();
    ExpectMask(Frames().mask, engine::MaskKind::FromFrame, L"", 17, true);
    EXPECT_EQ(Frames().intervalMaxMs, 9999);
}

TEST_F(MaskWindow, CancelEscAndTheCloseBoxPutEveryControlBack) {
    Put("MaskKind", REG_DWORD, Dword(1));
    Put("IntervalMax", REG_DWORD, Dword(4000));
    Start();
    const std::vector<std::pair<const char*, std::function<void(TMaskForm&)>>> closes = {
        {"Cancel", CancelIt},
        {"Esc", [](TMaskForm& f) { SendMessageW(f.Handle(), WM_COMMAND, IDCANCEL, 0); }},
        {"close box", [](TMaskForm& f) { SendMessageW(f.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& [name, close] : closes) {
        SCOPED_TRACE(name);
        RunMask(
            [](TMaskForm& f) {
                Press(f.NoMaskRB);
                f.MaskDurationEdit.SetText(L"200");
                Press(f.IntervalVariesCheck);
            },
            close);
        EXPECT_FALSE(Mask().Visible());
        EXPECT_TRUE(Mask().FromFrameRB.Checked());
        EXPECT_FALSE(Mask().NoMaskRB.Checked());
        EXPECT_EQ(Mask().MaskDurationEdit.Value(), 50);
        EXPECT_TRUE(Mask().IntervalVariesCheck.Checked());
        EXPECT_EQ(Frames().mask.kind, engine::MaskKind::FromFrame);
        EXPECT_EQ(Frames().intervalMaxMs, 4000);
    }
    Exit();
    EXPECT_EQ(Kept("MaskLong"), (StoredValue{REG_DWORD, Dword(50)}));
}

// A picture mask needs its file: OK tells so and the window stays open, to choose one or another
// kind; Start refuses such a mask, stored by another copy, naming what to do.
TEST_F(MaskWindow, APictureMaskWithNoFileIsRefusedByOkAndByStart) {
    Start();
    bool stayed = false;
    RunMask([](TMaskForm& f) { Press(f.PictureRB); },
            [&](TMaskForm& f) {
                Ok(f);
                stayed = f.Visible();
                CancelIt(f);
            });
    EXPECT_TRUE(stayed);
    const auto told = TakeErrors();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], L"Для маски выбрано изображение из файла, но файл не выбран. Выберите его кнопкой рядом с "
                       L"полем в окне «Маска и интервал» или другой вид маски.");
    EXPECT_EQ(Frames().mask.kind, engine::MaskKind::None);
    Exit();

    Put("MaskKind", REG_DWORD, Dword(2));
    Put("FlashWarningSeen", REG_DWORD, Dword(1));
    Start();
    SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    Pump();
    EXPECT_FALSE(Program().main->Flashing());
    const auto atStart = TakeErrors();
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_EQ(atStart[0], told[0]);
}

TEST_F(MaskWindow, TheDurationLineSaysWhatTheMaskReallyLasts) {
    Put("MaskKind", REG_DWORD, Dword(1));
    Start();
    // As the main window tells it the display (Wine composes nothing).
    EXPECT_EQ(Mask().MaskOnScreenLabel.Text(), L"Маска на экране: 50 мс");
    Mask().ShowDisplay(true, 60);
    EXPECT_EQ(Mask().MaskOnScreenLabel.Text(), L"Маска при 60 Гц: 50 мс — 3 обновления экрана");
    Mask().MaskDurationEdit.SetText(L"1");
    EXPECT_EQ(Mask().MaskOnScreenLabel.Text(), L"Маска при 60 Гц: 17 мс — 1 обновление экрана");
    Mask().MaskDurationEdit.SetText(L"900");  // still being typed: as the frames would take it
    EXPECT_EQ(Mask().MaskOnScreenLabel.Text(), L"Маска при 60 Гц: 250 мс — 15 обновлений экрана");
    Exit();
    ClearSettings();
    Put("MaskKind", REG_DWORD, Dword(1));
    Start(L"/lang=en");
    Mask().ShowDisplay(true, 144);
    EXPECT_EQ(Mask().MaskOnScreenLabel.Text(), L"Mask at 144 Hz: 49 ms — 7 screen refreshes");
    EXPECT_EQ(Mask().IntervalLineLabel.Text(), L"Frames come every 1000 ms (the main window's interval).");
}

// Choosing a file means a picture mask; the chooser offers every kind the pictures are read in.
TEST_F(MaskWindow, ChoosingAFileMakesAPictureMaskWithThePictureFilters) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring name = std::wstring(dir) + L"узор маски ☃.png";
    Start();
    EXPECT_EQ(Mask().OpenDialog.Filter, Program().main->OpenDialog.Filter);
    bool opened = false;
    WhileModal([] { Mask().SelectMaskButtonClick(); },
               [&] {
                   const auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   opened = true;
                   HWND dlg = dialogs.front();
                   // The explorer-style dialog takes a typed name through its file-name box.
                   SendMessageW(dlg, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
                   SetDlgItemTextW(dlg, edt1, name.c_str());
                   PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                   return true;
               });
    Pump();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Mask().MaskPathEdit.Text(), name);
    EXPECT_TRUE(Mask().PictureRB.Checked());
    EXPECT_FALSE(Mask().NoMaskRB.Checked());
}

// The options window's Mask… button opens the mask window over it; the mask's choices count on
// its own OK, whatever closes the options window afterwards.
TEST_F(MaskWindow, TheOptionsWindowsButtonOpensItAndItsOkCountsWhateverFollows) {
    Start();
    TOptionsForm& options = *Program().options;
    EXPECT_EQ(options.MaskButton.Text(), L"Маск&а…");
    int step = 0;
    WhileModal([] { Program().main->OptionsButtonClick(); },
               [&] {
                   if (step == 0 && options.Visible()) {
                       PostMessageW(options.MaskButton.Handle(), BM_CLICK, 0, 0);
                       step = 1;
                   } else if (step == 1 && Mask().Visible()) {
                       EXPECT_FALSE(IsWindowEnabled(options.Handle())) << "the mask window is modal over it";
                       Press(Mask().FromFrameRB);
                       PostMessageW(Mask().OkButton.Handle(), BM_CLICK, 0, 0);
                       step = 2;
                   } else if (step == 2 && !Mask().Visible() && IsWindowEnabled(options.Handle())) {
                       PostMessageW(options.CancelButton.Handle(), BM_CLICK, 0, 0);
                       return true;
                   }
                   return false;
               });
    Pump();
    EXPECT_FALSE(options.Visible());
    EXPECT_EQ(Frames().mask.kind, engine::MaskKind::FromFrame);
}

// A text frame of the real program, its pattern mask and a picture mask, as the mask window sets
// them: each stage over the frame's place only, the mask another picture than the frame, and the
// screen put back. Photographed into build/screens/mask-*.png.
class MaskFrames : public FlashingTest {
protected:
    void SetUp() override {
        FlashingTest::SetUp();
        flasherCalls.hold = [this](int ms) { stages.push_back({ms, CaptureScreen()}); };
        Program().main->DurationEdit.SetValue(5);
        Program().options->FlashLimitCheck.SetChecked(false);
        Program().options->SetFlashWarningSeen();
    }
    struct Held {
        int ms;
        ScreenShot shot;
    };
    // The mask window's choices, confirmed as its OK confirms them.
    static void Choose(engine::MaskKind kind, const std::wstring& path = L"") {
        TMaskForm& f = *Program().mask;
        f.NoMaskRB.SetChecked(kind == engine::MaskKind::None);
        f.FromFrameRB.SetChecked(kind == engine::MaskKind::FromFrame);
        f.PictureRB.SetChecked(kind == engine::MaskKind::Picture);
        f.MaskPathEdit.SetText(path);
        f.MaskDurationEdit.SetValue(40);
        f.OkButtonClick();
    }
    // One frame of a Start; its stages in `stages`, its place in `rect`.
    void OneFrame() {
        stages.clear();
        Click();
        Tick();
        const auto& rects = Program().main->Flasher.FrameRects();
        rect = rects.empty() ? engine::Rect{} : rects[0];
        Click();
        Pump();
    }
    int Differing(const ScreenShot& a, const ScreenShot& b) const {
        int n = 0;
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x) n += a.At(x, y) != b.At(x, y);
        return n;
    }
    void ExpectFrameThenMask(const char* shots) {
        ASSERT_EQ(stages.size(), 2u) << "the frame, then its mask";
        EXPECT_EQ(stages[0].ms, 5);
        EXPECT_EQ(stages[1].ms, 40);
        ASSERT_FALSE(rect.Empty());
        EXPECT_GT(Differing(stages[0].shot, before), 0) << "the frame is up";
        EXPECT_GT(Differing(stages[1].shot, stages[0].shot), 0) << "the mask replaced it";
        EXPECT_TRUE(CaptureScreen() == before) << "the screen put back";
        const engine::Rect around{rect.left - 8, rect.top - 8, rect.right + 8, rect.bottom + 8};
        SaveShotPart(stages[0].shot, around, std::string("mask-") + shots + "-frame");
        SaveShotPart(stages[1].shot, around, std::string("mask-") + shots + "-mask");
    }
    std::vector<Held> stages;
    engine::Rect rect;
};

TEST_F(MaskFrames, ATextFrameIsFollowedByItsPatternAndByAPictureMask) {
    Choose(engine::MaskKind::FromFrame);
    OneFrame();
    ExpectFrameThenMask("text-pattern");
    // A picture of the user's over the frame's place, of another shape than the frame's.
    testpict::Grid blocks{120, 40, {}};
    for (int y = 0; y < blocks.height; ++y)
        for (int x = 0; x < blocks.width; ++x)
            blocks.pixels.push_back(std::array<std::uint32_t, 3>{0x2060C0, 0xF0C020, 0x30A050}[(x / 8 + y / 8) % 3]);
    const testpict::Bytes bytes = testpict::MakeBmp(blocks, {});
    const std::wstring path = dir + L"маска ☃.bmp";
    WriteBytes(path, bytes.data(), bytes.size());
    Choose(engine::MaskKind::Picture, path);
    OneFrame();
    ExpectFrameThenMask("text-picture");
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
