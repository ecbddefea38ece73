// The window framework under the program: start-up and shut-down order, the error box,
// the timer, the message loop.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"

#include "app/Help.h"
#include "ui/AnsiText.h"
#include "dialogs/OptionsForm.h"

#include <cstdio>

namespace {

using namespace testing_support;

TEST(StartUp, CreatesTheWindowsInOrderAndDestroysThemInReverse) {
    std::vector<std::wstring> events;
    auto& app = ui::Application::Instance();
    app.SetLifecycleHook([&](const wchar_t* event, const ui::TForm& form) {
        events.push_back(std::wstring(event) + L" " + form.Name());
    });
    app::StartUp(GetModuleHandleW(nullptr));
    EXPECT_EQ(app.Title(), L"Vistrel");
    EXPECT_EQ(app.MainForm(), Program().main);
    app::ShutDown();
    app.SetLifecycleHook(nullptr);
    const std::vector<std::wstring> expected = {
        L"create TMainForm",           L"create THelpForm",         L"create TTextPositionForm",
        L"create TTextSettingsForm",   L"create TPictPositionForm", L"create TPictSettingsForm",
        L"create TSelectFolderDialog", L"create TOptionsForm",       L"create TMaskForm",
        L"destroy TMaskForm",          L"destroy TOptionsForm",
        L"destroy TSelectFolderDialog", L"destroy TPictSettingsForm",
        L"destroy TPictPositionForm",  L"destroy TTextSettingsForm", L"destroy TTextPositionForm",
        L"destroy THelpForm",          L"destroy TMainForm",
    };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Program().main, nullptr);
    EXPECT_EQ(Program().help, nullptr);
}

class Framework : public ProgramTest {};

TEST_F(Framework, ClosingTheMainWindowEndsTheLoopAlsoWithHelpOpen) {
    Program().main->HelpButtonClick();
    ASSERT_TRUE(Program().help->Visible());
    PostMessageW(Program().main->Handle(), WM_CLOSE, 0, 0);
    RunLoopAtMost(20);  // returns once the main window is closed
    EXPECT_TRUE(IsWindow(Program().main->Handle())) << "windows are destroyed after the loop, in order";
}

TEST_F(Framework, HandlerErrorsAreShownWithTheFullStopRuleAndTheProgramGoesOn) {
    struct Case {
        const wchar_t* thrown;
        const wchar_t* shown;
    } cases[] = {
        {L"Not enough timers available", L"Not enough timers available."},
        {L"Failed to get data for 'Interval'", L"Failed to get data for 'Interval'"},
        {L"Stream read error.", L"Stream read error."},
    };
    for (const auto& c : cases) {
        Program().main->StartButton.OnClick = [&] { throw ui::Error(c.thrown); };
        SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
        Pump();
    }
    ASSERT_EQ(errors.size(), std::size(cases));
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i], cases[i].shown);
    errors.clear();
    // The program goes on: the next event is handled as usual.
    Program().main->IntervalEdit.SetValue(2500);
    EXPECT_EQ(Program().main->MainTimer.Interval(), 2500u);
}

TEST_F(Framework, TheRealErrorBoxHasTheTitleTheErrorIconAndOneButton) {
    auto hook = ui::SetErrorHook(nullptr);
    Program().main->StartButton.OnClick = [] { throw ui::Error(L"Ошибка"); };
    std::wstring caption, text;
    bool icon = false, cancel = true;
    WhileModal([] { SendMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   HWND box = dialogs.front();
                   caption = WindowText(box);
                   text = WindowText(GetDlgItem(box, 0xFFFF));
                   HWND iconWnd = GetDlgItem(box, 0x0440);
                   icon = iconWnd && IsWindowVisible(iconWnd) && SendMessageW(iconWnd, STM_GETICON, 0, 0);
                   HWND cancelWnd = GetDlgItem(box, IDCANCEL);
                   cancel = cancelWnd && IsWindowVisible(cancelWnd);
                   PostMessageW(box, WM_COMMAND, IDOK, 0);
                   return true;
               });
    ui::SetErrorHook(std::move(hook));
    EXPECT_EQ(caption, L"Vistrel");
    EXPECT_EQ(text, L"Ошибка.");
    EXPECT_TRUE(icon);
    EXPECT_FALSE(cancel);
}

// A window whose creation and destruction fail, to see the framework carry on.
class TFailingForm : public ui::TForm {
public:
    TFailingForm() : TForm(ui::FormDesign{.name = L"TFailingForm", .caption = L"x", .width = 200, .height = 100}) {}
    ui::Edit Value{*this};
    bool destroyedAfterFailure = false;

protected:
    void BuildControls() override { Value.Create({0, 0, 50, 20}, L"design", ui::UiFont(11)); }
    void FormCreate() override {
        Value.SetText(L"loaded");
        throw ui::Error(L"Invalid data type for 'Interval'");
    }
    void FormDestroy() override { throw ui::Error(L"Failed to set data for 'Text'"); }
};
TFailingForm* FailingForm = nullptr;

TEST_F(Framework, FailuresWhileCreatingOrDestroyingAWindowAreShownAndStartUpGoesOn) {
    ui::Application::Instance().CreateForm(FailingForm);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"Invalid data type for 'Interval'");
    ASSERT_NE(FailingForm, nullptr);
    EXPECT_TRUE(IsWindow(FailingForm->Handle())) << "the window is still created";
    EXPECT_EQ(FailingForm->Value.Text(), L"loaded") << "what was done before the failure stays";
    errors.clear();
    // Shut-down destroys it first (created last), shows its error and destroys the others.
    std::vector<std::wstring> destroyed;
    ui::Application::Instance().SetLifecycleHook([&](const wchar_t* event, const ui::TForm& form) {
        if (std::wstring(event) == L"destroy") destroyed.push_back(form.Name());
    });
    app::ShutDown();
    ui::Application::Instance().SetLifecycleHook(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"Failed to set data for 'Text'");
    errors.clear();
    ASSERT_EQ(destroyed.size(), 10u);
    EXPECT_EQ(destroyed.front(), L"TFailingForm");
    EXPECT_EQ(destroyed.back(), L"TMainForm");
    app::StartUp(GetModuleHandleW(nullptr));  // for the fixture's own shut-down
}

struct SetTimerCounter : ui::SystemTimerCalls {
    int calls = 0;
    bool exhausted = false;
    UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT ms) override {
        ++calls;
        return exhausted ? 0 : SystemTimerCalls::SetTimer(h, id, ms);
    }
};

TEST(Timer, ADifferentIntervalRestartsTheCountTheSameOneDoesNothing) {
    SetTimerCounter counter;
    {
        ui::Timer t(counter);
        t.SetInterval(500);  // disabled: nothing starts
        EXPECT_EQ(counter.calls, 0);
        t.SetEnabled(true);
        EXPECT_EQ(counter.calls, 1);
        t.SetInterval(500);
        EXPECT_EQ(counter.calls, 1) << "the same interval must not restart the count";
        t.SetInterval(700);
        EXPECT_EQ(counter.calls, 2) << "a new interval restarts the count";
        t.SetEnabled(true);
        EXPECT_EQ(counter.calls, 2);
        t.SetEnabled(false);
        t.SetInterval(900);
        EXPECT_EQ(counter.calls, 2);
    }
}

TEST(Timer, NoTimerLeftIsAnError) {
    SetTimerCounter counter;
    counter.exhausted = true;
    ui::Timer t(counter);
    try {
        t.SetEnabled(true);
        ADD_FAILURE() << "no error";
    } catch (const ui::Error& e) {
        EXPECT_EQ(e.Message(), L"Not enough timers available");
    }
    EXPECT_FALSE(t.Enabled()) << "a timer that could not start is off";
}

// Set again while running, the timer counts afresh from the new interval: the old count is
// gone; and when no timer is left for it, none runs.
TEST(Timer, ARestartReplacesTheRunningCount) {
    SetTimerCounter counter;
    ui::Timer t(counter);
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.SetInterval(10);
    t.SetEnabled(true);
    // Messages handled for `ms`, by a timer of its own.
    auto pumpFor = [](int ms) {
        ui::Timer over;
        bool done = false;
        over.OnTimer = [&] { done = true; };
        over.SetInterval(static_cast<UINT>(ms));
        over.SetEnabled(true);
        PumpUntil([&] { return done; }, 5);
    };
    t.Restart(5000);
    pumpFor(150);
    EXPECT_EQ(ticks, 0) << "the 10 ms count was replaced";
    counter.exhausted = true;
    EXPECT_THROW(t.Restart(10), ui::Error);
    EXPECT_FALSE(t.Enabled());
    pumpFor(100);
    EXPECT_EQ(ticks, 0) << "nothing runs after a failed restart";
}

TEST(Timer, FiresThroughTheMessageLoop) {
    ui::Timer t;
    int ticks = 0;
    t.OnTimer = [&] { ++ticks; };
    t.SetInterval(10);
    t.SetEnabled(true);
    PumpUntil([&] { return ticks >= 3; }, 20);
    t.SetEnabled(false);
    EXPECT_EQ(ticks, 3);
}

// The JPEG library cross-built for Windows: a small picture survives a round trip.
TEST(JpegLibrary, RoundTripsASmallPicture) {
    constexpr int W = 16, H = 8;
    unsigned char pixels[W * H * 3];
    for (int i = 0; i < W * H; ++i) {
        pixels[i * 3] = static_cast<unsigned char>(i * 2);
        pixels[i * 3 + 1] = 128;
        pixels[i * 3 + 2] = 200;
    }
    testpict::Grid grid{W, H, {}};
    for (int i = 0; i < W * H; ++i)
        grid.pixels.push_back(std::uint32_t{pixels[i * 3]} << 16 | std::uint32_t{pixels[i * 3 + 1]} << 8 | pixels[i * 3 + 2]);
    const testpict::Bytes jpeg = testpict::MakeJpeg(grid, 3, 95);

    jpeg_error_mgr err{};
    jpeg_decompress_struct d{};
    d.err = jpeg_std_error(&err);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    ASSERT_EQ(jpeg_read_header(&d, TRUE), JPEG_HEADER_OK);
    jpeg_start_decompress(&d);
    EXPECT_EQ(d.output_width, static_cast<JDIMENSION>(W));
    EXPECT_EQ(d.output_height, static_cast<JDIMENSION>(H));
    unsigned char back[W * 3];
    int maxDiff = 0;
    while (d.output_scanline < d.output_height) {
        int y = static_cast<int>(d.output_scanline);
        JSAMPROW row = back;
        jpeg_read_scanlines(&d, &row, 1);
        for (int i = 0; i < W * 3; ++i)
            maxDiff = std::max(maxDiff, std::abs(back[i] - pixels[y * W * 3 + i]));
    }
    jpeg_finish_decompress(&d);
    jpeg_destroy_decompress(&d);
    EXPECT_LE(maxDiff, 24);  // chroma is subsampled
}

// A button asks, when the pointer comes over it, to hear when the pointer leaves; Wine's
// buttons ask to hear of a hover after 1 ms too, and then look every millisecond for as long as
// the pointer rests there. The pointer is put on each button of the main window in turn: the
// tracking is the button's, at the system's hover time.
TEST_F(Framework, APointerOnAButtonIsTrackedAtTheSystemsHoverTime) {
    UINT hoverTime = 0;
    SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0);
    struct Case {
        const char* name;
        ui::Control& button;
    } cases[] = {{"Текст", Program().main->TextRB},     {"Изображение", Program().main->PictRB},
                 {"Старт", Program().main->StartButton},   {"О программе", Program().main->AboutButton},
                 {"Справка", Program().main->HelpButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetCursorPos(0, 0);
        Pump();
        Sleep(100);
        Pump();
        RECT r;
        GetWindowRect(c.button.Handle(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        TRACKMOUSEEVENT now{sizeof(now), TME_QUERY, nullptr, 0};
        for (int i = 0; i < 100; ++i) {  // the move reaches the button within 2 s
            Pump();
            now = {sizeof(now), TME_QUERY, nullptr, 0};
            if (TrackMouseEvent(&now) && now.hwndTrack == c.button.Window()) break;
            // A second small move, as a hand makes: the first one may have ended another's tracking.
            if (i == 10) SetCursorPos((r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2);
            Sleep(20);
        }
        ASSERT_EQ(now.hwndTrack, c.button.Window()) << "the pointer's coming over the button is not tracked";
        EXPECT_TRUE(now.dwFlags & TME_LEAVE);
        EXPECT_EQ(now.dwHoverTime, hoverTime) << "the button is tracked every " << now.dwHoverTime << " ms";
    }
    SetCursorPos(0, 0);
}

TEST_F(Framework, RadioButtonsKeepTheirGroupRuleBeforeAndAfterTheyHaveWindows) {
    // The options window is not shown yet: its buttons hold their values without windows.
    TOptionsForm& form = *Program().options;
    ASSERT_FALSE(form.ControlsMadeYet());
    ui::RadioButton* buttons[] = {&form.ScreenCopyRB, &form.OverlayRB, &form.PrimaryMonitorRB, &form.AllMonitorsRB};
    auto states = [&] {
        std::string s;
        for (auto* b : buttons) s += b->Checked() ? '1' : '0';
        return s;
    };
    struct Step {
        ui::RadioButton* button;
        bool checked;
        const char* after;  // ScreenCopy, Overlay, PrimaryMonitor, AllMonitors
    };
    const Step steps[] = {
        {&form.OverlayRB, true, "0110"},         // clears the one before it, not the other pair
        {&form.AllMonitorsRB, true, "0101"},
        {&form.ScreenCopyRB, true, "1001"},      // the first of its group clears the one after
        {&form.AllMonitorsRB, false, "1000"},    // clearing one touches no other
        {&form.PrimaryMonitorRB, true, "1010"},
    };
    EXPECT_EQ(states(), "1010");
    for (const Step& s : steps) {
        s.button->SetChecked(s.checked);
        EXPECT_EQ(states(), s.after) << "without windows, after step to " << s.after;
    }
    // The same steps on the real buttons give the same states.
    form.OverlayRB.SetChecked(true);
    form.AllMonitorsRB.SetChecked(true);
    form.MakeControls();
    ASSERT_TRUE(form.OverlayRB.HasWindow());
    std::string shown;
    for (auto* b : buttons) shown += SendMessageW(b->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED ? '1' : '0';
    EXPECT_EQ(shown, "0101") << "the windows show the values set before they existed";
    form.ScreenCopyRB.SetChecked(true);
    form.PrimaryMonitorRB.SetChecked(true);
    for (const Step& s : steps) {
        s.button->SetChecked(s.checked);
        EXPECT_EQ(states(), s.after) << "with windows, after step to " << s.after;
    }
}

// A control whose window can never be made: its class does not exist.
class TUnmakeable : public ui::Control {
public:
    using Control::Control;
    void Create(ui::Bounds bounds) { Build({.windowClass = L"VistrelNoSuchClass", .bounds = bounds}); }
};

// A secondary window (its controls get windows when first shown) with one control of each kind
// that holds a value of its own.
class TValuesForm : public ui::TForm {
public:
    TValuesForm() : TForm(ui::FormDesign{.name = L"TValuesForm", .caption = L"x", .width = 300, .height = 200}) {}
    TUnmakeable Broken{*this};
    ui::Edit Field{*this};
    ui::CheckBox Box{*this};
    ui::SpinEdit Number{*this};
    ui::HotKeyEdit Keys{*this};
    bool broken = false;  // the first control's window fails

protected:
    void BuildControls() override {
        if (broken) Broken.Create({0, 0, 10, 10});
        Field.Create({0, 0, 100, 20}, L"design", ui::UiFont(13));
        Box.Create({0, 30, 100, 17}, L"box", ui::UiFont(13), {});
        Number.Create({0, 60, 60, 22}, ui::UiFont(13), 1, 250, 40);
        Keys.Create({0, 90, 100, 22}, ui::UiFont(13, ui::clBlue, ui::fsBold));
    }
};

TEST_F(Framework, AControlsValuesOutliveItsWindowAndAreTheObjectsUntilItHasOne) {
    TValuesForm form;
    form.Create();
    const TValuesForm& seen = form;
    EXPECT_EQ(seen.Field.Window(), nullptr);
    EXPECT_FALSE(form.ControlsMadeYet()) << "asking a const control for its window makes none";
    form.Box.SetChecked(true);
    form.Keys.SetValue(0x0375);
    form.Show();
    ASSERT_TRUE(form.Field.HasWindow());
    EXPECT_EQ(SendMessageW(form.Box.Window(), BM_GETCHECK, 0, 0), BST_CHECKED) << "set before the window";
    EXPECT_EQ(LOWORD(SendMessageW(form.Keys.Window(), HKM_GETHOTKEY, 0, 0)), 0x0375);
    // The user changes every value in the windows; the form then goes.
    SetWindowTextW(form.Field.Window(), L"typed");
    SendMessageW(form.Box.Window(), BM_CLICK, 0, 0);
    SetWindowTextW(form.Number.Window(), L"123");
    SendMessageW(form.Keys.Window(), HKM_SETHOTKEY, 0x0276, 0);
    form.Destroy();
    EXPECT_FALSE(form.Field.HasWindow());
    EXPECT_EQ(form.Field.Text(), L"typed") << "the value the window showed last";
    EXPECT_FALSE(form.Box.Checked());
    EXPECT_EQ(form.Number.Value(), 123);
    EXPECT_EQ(form.Keys.Value(), 0x0276);
}

// Decided: a value set from code is a change event of its control whether or not the control has
// its window yet (the system's edit box reports a text set from code as a change); a mark set
// from code is no click, with or without a window.
TEST_F(Framework, ChangeEventsComeTheSameWithAndWithoutAWindow) {
    TValuesForm form;
    form.Create();
    int fieldChanges = 0, numberChanges = 0, clicks = 0;
    form.Field.OnChange = [&] { ++fieldChanges; };
    form.Number.OnChange = [&] { ++numberChanges; };
    form.Box.OnClick = [&] { ++clicks; };
    for (bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "with a window" : "without a window");
        if (withWindow) form.Show();
        ASSERT_EQ(form.Field.HasWindow(), withWindow);
        fieldChanges = numberChanges = 0;
        form.Field.SetText(withWindow ? L"second" : L"first");
        form.Number.SetValue(withWindow ? 7 : 9);
        form.Box.SetChecked(!form.Box.Checked());
        Pump();
        EXPECT_EQ(fieldChanges, 1);
        EXPECT_EQ(numberChanges, 1);
        EXPECT_EQ(clicks, 0);
    }
    form.Destroy();
}

TEST_F(Framework, AControlWhoseWindowFailsLeavesTheOthersTheirsAndIsShownOnce) {
    TValuesForm form;
    form.broken = true;
    form.Create();
    form.Show();
    EXPECT_FALSE(form.Broken.HasWindow());
    for (ui::Control* c : {static_cast<ui::Control*>(&form.Field), static_cast<ui::Control*>(&form.Box),
                           static_cast<ui::Control*>(&form.Number), static_cast<ui::Control*>(&form.Keys)})
        EXPECT_TRUE(c->HasWindow()) << ui::ToAnsi(c->Text());
    EXPECT_EQ(errors, std::vector<std::wstring>{L"Error creating window."});
    errors.clear();
    form.Destroy();
}

TEST_F(Framework, ControlsOfAFormShareOneFontPerDesignFont) {
    // The options window: its controls in three fonts (the frames' captions are bold, the
    // capture option's note is smaller).
    TOptionsForm& form = *Program().options;
    ASSERT_FALSE(form.ControlsMadeYet());
    const int before = ui::LiveHandles(ui::HandleKind::Gdi);
    form.MakeControls();
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi) - before, 3);
    EXPECT_EQ(SendMessageW(form.ScreenCopyRB.Window(), WM_GETFONT, 0, 0),
              SendMessageW(form.HotKeyEdit.Window(), WM_GETFONT, 0, 0));
    EXPECT_NE(SendMessageW(form.ScreenCopyRB.Window(), WM_GETFONT, 0, 0),
              SendMessageW(form.FramesGroupBox.Window(), WM_GETFONT, 0, 0));
}

}  // namespace
