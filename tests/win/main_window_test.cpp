// The main window, the help window, the about message and the option windows on the real
// controls and the real screen.
#include "ProgramFixture.h"

#include <dlgs.h>

#include "app/Help.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/PictSettingsForm.h"
#include "dialogs/SelectFolder.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "ui/Screen.h"

#include "Version.h"

#include <string>

namespace {

using namespace testing_support;

// The press and release go straight to the control's window procedure at the centre of its client
// area, so neither the mouse pointer's place nor a window lying on top matters. The coordinates
// are the control's own: a control 113 × 17 is hit at (56, 8).
void Click(ui::Control& c) {
    RECT rc;
    GetClientRect(c.Handle(), &rc);
    LPARAM mid = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    SendMessageW(c.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, mid);
    SendMessageW(c.Handle(), WM_LBUTTONUP, 0, mid);
    Pump();
}

// BM_CLICK runs the button's whole press and release before SendMessage returns. If the handler
// opens a modal box, this call lasts until that box closes, which is why the about box is opened
// from inside WhileModal.
void PushButton(ui::Button& b) {
    SendMessageW(b.Handle(), BM_CLICK, 0, 0);
    Pump();
}

class MainWindow : public ProgramTest {};

// The fixed part of this program's own version resource: the block's header (three words and the
// key "VS_VERSION_INFO"), padded to four bytes, then the fixed information.
const VS_FIXEDFILEINFO* FixedFileInfo() {
    // A null module means the running program's own file. The type is written as the number 16 in
    // its wide form, to match FindResourceW whatever character set the build's generic macros
    // follow.
    HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), MAKEINTRESOURCEW(16) /* RT_VERSION */);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    // LockResource gives a pointer into the loaded module, so there is nothing to free and the
    // pointer returned below stays good while the program runs.
    const auto* block = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // The offset 40 is 6 bytes for the three words plus 32 for the key's 15 letters and closing
    // zero, 38 in all, padded to a multiple of four. The size is compared before anything is read
    // at that offset.
    if (!block || SizeofResource(nullptr, found) < 40 + sizeof(VS_FIXEDFILEINFO)) return nullptr;
    const auto* info = reinterpret_cast<const VS_FIXEDFILEINFO*>(block + 40);
    // The signature shows that the offset really landed on the fixed information. Any failure on
    // the way gives nullptr, so a caller must check before it reads a field.
    return info->dwSignature == 0xFEEF04BD ? info : nullptr;
}

TEST_F(MainWindow, FirstStartShowsTheDefaults) {
    TMainForm& f = *Program().main;
    EXPECT_TRUE(f.TextRB.Checked());
    EXPECT_FALSE(f.PictRB.Checked());
    EXPECT_EQ(f.FrameTextEdit.Text(), L"Здесь должен быть ваш текст");
    EXPECT_EQ(f.PictPathEdit.Text(), L"Изображение не выбрано");
    EXPECT_EQ(f.IntervalEdit.Text(), L"1000");
    EXPECT_EQ(f.DurationEdit.Text(), L"40");
    EXPECT_EQ(f.MainTimer.Interval(), 1000u);
    EXPECT_FALSE(f.MainTimer.Enabled());
    EXPECT_EQ(f.StartButton.Text(), L"Старт");
    EXPECT_EQ(f.FontDialog.Font, (ui::FontDesc{L"Arial", -43, ui::clWindowText, 0, 1}));
    EXPECT_EQ(f.OpenDialog.Filter, L"Графические файлы (*.bmp; *.jpg; *.jpeg; *.png)|*.bmp;*.jpg;*.jpeg;*.png|Все файлы (*.*)|*.*");
    EXPECT_TRUE(f.TextRB.Focused()) << "the first control in the keyboard order has the focus";
    EXPECT_TRUE(GetWindowLongW(f.PictPathEdit.Handle(), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongW(f.FrameTextEdit.Handle(), GWL_STYLE) & ES_READONLY);
    // Only the main window shows at start.
    for (ui::TForm* form : ui::Application::Instance().Forms())
        EXPECT_EQ(form->Visible(), form == Program().main) << std::wstring(form->Name()).size();
}

TEST_F(MainWindow, WindowIsFixedCentredAndMinimisableOnly) {
    HWND h = Program().main->Handle();
    RECT rc;
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.right - rc.left, 430);
    EXPECT_EQ(rc.bottom - rc.top, 330);
    // The window is centred on the whole primary screen, not on the work area beside the taskbar.
    // On a 1280 × 1024 screen the place is (425, 347).
    EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - 430) / 2);
    EXPECT_EQ(rc.top, (GetSystemMetrics(SM_CYSCREEN) - 330) / 2);
    LONG style = GetWindowLongW(h, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    // The structure starts as zeroes, so the sizes found afterwards were filled in by the window's
    // answer to the message. Equal smallest and largest tracking sizes are what keep the window
    // from being resized.
    MINMAXINFO mm{};
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, 430);
    EXPECT_EQ(mm.ptMaxTrackSize.x, 430);
    EXPECT_EQ(mm.ptMinTrackSize.y, 330);
    EXPECT_EQ(mm.ptMaxTrackSize.y, 330);
    EXPECT_EQ(WindowText(h), L"Vistrel");
    EXPECT_NE(SendMessageW(h, WM_GETICON, ICON_SMALL, 0), 0);
}

TEST_F(MainWindow, ControlsSitWhereTheLayoutSays) {
    TMainForm& f = *Program().main;
    // One table serves two passes: the rectangles go to ExpectLayout together, then texts and
    // fonts are compared row by row. A null text or a zero charHeight means that part of the row
    // is not checked, as for the picture buttons and the divider.
    struct Row {
        ui::Control* control;
        ui::Bounds bounds;  // left, top, width, height within the window's client area
        const wchar_t* text;
        int charHeight;
        bool bold;
        ui::Color color;
    } rows[] = {
        {&f.ContentGroup, {10, 5, 405, 145}, L"Содержимое кадра", 13, true, ui::clBlue},
        {&f.TextRB, {20, 25, 113, 17}, L"Текст", 13, true, ui::clBlack},
        {&f.FrameTextEdit, {25, 50, 300, 24}, nullptr, 13, false, ui::clBlack},
        {&f.FontButton, {330, 49, 24, 24}, nullptr, 0, false, 0},
        {&f.TextPositionButton, {357, 49, 24, 24}, nullptr, 0, false, 0},
        {&f.TextSettingsButton, {384, 49, 24, 24}, nullptr, 0, false, 0},
        {&f.ContentDivider, {15, 82, 393, 3}, nullptr, 0, false, 0},
        {&f.PictRB, {20, 90, 125, 17}, L"Изображение", 13, true, ui::clBlack},
        {&f.PictPathEdit, {25, 115, 300, 24}, nullptr, 13, false, ui::clBlack},
        {&f.OpenPicButton, {330, 115, 24, 24}, nullptr, 0, false, 0},
        {&f.PictPositionButton, {357, 115, 24, 24}, nullptr, 0, false, 0},
        {&f.PictSettingsButton, {384, 115, 24, 24}, nullptr, 0, false, 0},
        {&f.TimingGroup, {10, 155, 405, 90}, L"Время кадра", 13, true, ui::clBlue},
        {&f.IntervalLabel, {20, 179, 222, 16}, L"Интервал между показами кадра:", 13, false, ui::clBlack},
        {&f.IntervalUnitLabel, {307, 179, 87, 16}, L"миллисекунд", 13, false, ui::clBlack},
        {&f.DurationLabel, {55, 215, 187, 16}, L"Длительность показа кадра:", 13, false, ui::clBlack},
        {&f.DurationUnitLabel, {307, 213, 87, 16}, L"миллисекунд", 13, false, ui::clBlack},
        {&f.StartButton, {10, 253, 80, 35}, L"Старт", 16, true, ui::clBlack},
        {&f.HelpButton, {210, 253, 90, 35}, L"Справка", 16, true, ui::clBlack},
        {&f.AboutButton, {304, 253, 110, 35}, L"О программе", 13, true, ui::clBlack},
    };
    std::vector<Placement> layout;
    for (const auto& r : rows) layout.push_back({r.control, r.bounds});
    ExpectLayout(layout);
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "control at " << r.bounds.left << "," << r.bounds.top);
        if (r.text) {
            EXPECT_EQ(r.control->Text(), r.text);
        }
        if (r.charHeight) {
            // The font is read back from the control's window, while the colour comes from the
            // control object, since a LOGFONT carries no colour.
            LOGFONTW lf = FontOf(r.control->Handle());
            EXPECT_EQ(lf.lfHeight, -r.charHeight);
            EXPECT_STREQ(lf.lfFaceName, L"MS Sans Serif");
            EXPECT_EQ(lf.lfWeight, r.bold ? FW_BOLD : FW_NORMAL);
            EXPECT_EQ(r.control->Font().color, r.color);
        }
    }
    // The spin boxes: edit and arrows together fill the designed rectangle.
    for (auto [box, top] : {std::pair{&f.IntervalEdit, 175}, std::pair{&f.DurationEdit, 210}}) {
        // Edit and arrows are two windows that must meet without a gap or an overlap: the edit
        // starts at 247, its right edge is the arrows' left one, and the arrows end at 302. With
        // tops at 175 and 210 the edits end at 201 and 236.
        RECT edit = ClientBoundsOf(box->Handle());
        RECT arrows = ClientBoundsOf(box->UpDownHandle());
        EXPECT_EQ(edit.left, 247);
        EXPECT_EQ(edit.top, top);
        EXPECT_EQ(edit.right, arrows.left);
        EXPECT_EQ(arrows.right, 247 + 55);
        EXPECT_EQ(edit.bottom, top + 26);
        EXPECT_EQ(FontOf(box->Handle()).lfHeight, -13);
        const ui::Bounds& design = box->DesignBounds();  // the whole box, not its edit part
        EXPECT_EQ((std::array{design.left, design.top, design.width, design.height}), (std::array{247, top, 55, 26}));
    }
    // The link: bold, underlined, blue, hand cursor, showing the maker's address.
    LOGFONTW link = FontOf(f.UrlLabel.Handle());
    EXPECT_EQ(link.lfHeight, -11);
    EXPECT_TRUE(link.lfUnderline);
    EXPECT_EQ(link.lfWeight, FW_BOLD);
    EXPECT_EQ(f.UrlLabel.Font().color, ui::clBlue);
    EXPECT_EQ(f.UrlLabel.Cursor(), LoadCursorW(nullptr, IDC_HAND));
    RECT url = ClientBoundsOf(f.UrlLabel.Handle());
    EXPECT_EQ(url.left, 103);
    EXPECT_EQ(url.top, 264);
    // The link's width follows its text and font, so only a limit is checked. The help button
    // starts at 210, which leaves the link 107 pixels from its left edge at 103.
    EXPECT_LE(url.right, 210) << "the link must not run under the help button";
}

TEST_F(MainWindow, KeyboardOrderSkipsSpeedButtonsAndLabels) {
    TMainForm& f = *Program().main;
    // Tab visits the checked radio button of the pair, then the rest in the designed order.
    ui::Control* order[] = {&f.TextRB, &f.FrameTextEdit, &f.PictPathEdit, &f.StartButton,
                            &f.IntervalEdit, &f.DurationEdit, &f.AboutButton, &f.HelpButton,
                            // then the two buttons added after the designed ones
                            &f.TryButton, &f.OptionsButton, &f.TextRB};
    HWND at = order[0]->Handle();
    for (size_t i = 1; i < std::size(order); ++i) {
        at = GetNextDlgTabItem(f.Handle(), at, FALSE);
        wchar_t cls[32] = {};
        GetClassNameW(at, cls, 32);
        EXPECT_EQ(at, order[i]->Handle()) << "step " << i << ": " << testing::PrintToString(std::wstring(cls))
                                          << " " << testing::PrintToString(WindowText(at));
    }
    // The arrow keys move between the two radio buttons, in their order.
    EXPECT_EQ(GetNextDlgGroupItem(f.Handle(), f.TextRB.Handle(), FALSE), f.PictRB.Handle());
    EXPECT_EQ(GetNextDlgGroupItem(f.Handle(), f.PictRB.Handle(), FALSE), f.TextRB.Handle());
    f.PictRB.SetChecked(true);
    EXPECT_EQ(GetNextDlgTabItem(f.Handle(), f.OptionsButton.Handle(), FALSE), f.PictRB.Handle());
}

// The exclusion is tried by both routes, first by mouse messages to one button, then by setting
// the other from code. Each must clear its partner.
TEST_F(MainWindow, RadioButtonsExcludeEachOther) {
    Click(Program().main->PictRB);
    EXPECT_TRUE(Program().main->PictRB.Checked());
    EXPECT_FALSE(Program().main->TextRB.Checked());
    Program().main->TextRB.SetChecked(true);
    EXPECT_FALSE(Program().main->PictRB.Checked());
}

TEST_F(MainWindow, AboutBoxShowsFourLinesModallyWhileTimersRun) {
    int mainTicks = 0;
    // The counter replaces the handler the program gave this timer, so ticks during this test do
    // nothing but count.
    Program().main->MainTimer.OnTimer = [&] { ++mainTicks; };
    Program().main->MainTimer.SetInterval(300);
    Program().main->MainTimer.SetEnabled(true);
    std::wstring text, caption;
    // Both flags start at the value that fails the test, so it cannot pass if the box was never
    // examined.
    bool hasIcon = true, mainEnabled = true;
    WhileModal([] { PushButton(Program().main->AboutButton); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   // False means "not yet": the box must be open and two ticks counted before it
                   // is read. At 300 milliseconds a tick that takes at least about 600.
                   if (dialogs.empty() || mainTicks < 2) return false;
                   HWND box = dialogs.front();
                   caption = WindowText(box);
                   text = WindowText(GetDlgItem(box, 0xFFFF));
                   HWND icon = GetDlgItem(box, 0x0440);
                   // An icon counts only if its control exists, is visible and really holds an
                   // icon. A hidden or empty icon control is the same as none to the user.
                   hasIcon = icon && IsWindowVisible(icon) && SendMessageW(icon, STM_GETICON, 0, 0);
                   mainEnabled = IsWindowEnabled(Program().main->Handle());
                   // The command is posted, not sent, so the box handles it in its own message
                   // loop after this callback has returned.
                   PostMessageW(box, WM_COMMAND, IDOK, 0);
                   return true;
               });
    // The handler holds a reference to the local counter, so the timer is stopped before the test
    // goes on to its checks and leaves.
    Program().main->MainTimer.SetEnabled(false);
    EXPECT_EQ(caption, L"Vistrel");
    // The version is the build's, the one the file's version resource carries too.
    EXPECT_EQ(text, L"Vistrel, версия " VISTREL_VERSION_TEXT L"\n\r\n\rlumovant.example\n\r\n\r"
                    L"support@lumovant.example\n\r\n\r© Lumovant, 2026");
    // The version's numbers are packed two to a double word: for 1.2.3 the upper one is 0x00010002
    // and the lower one has 3 in its high word.
    const VS_FIXEDFILEINFO* file = FixedFileInfo();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(HIWORD(file->dwProductVersionMS), VISTREL_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(file->dwProductVersionMS), VISTREL_VERSION_MINOR);
    EXPECT_EQ(HIWORD(file->dwProductVersionLS), VISTREL_VERSION_PATCH);
    // Searching backwards from position 0 can match only at the very start, so the result 0 means
    // the text begins with the two numbers and the dot.
    EXPECT_EQ(std::string(VISTREL_VERSION_TEXT).rfind(std::to_string(VISTREL_VERSION_MAJOR) + "." +
                                                          std::to_string(VISTREL_VERSION_MINOR), 0),
              0u)
        << "the text begins with major.minor";
    EXPECT_FALSE(hasIcon);
    EXPECT_FALSE(mainEnabled) << "the about box must be modal";
    EXPECT_GE(mainTicks, 2) << "the timer must keep firing under the box";
}

TEST_F(MainWindow, HelpTwiceGivesOneWindowInFrontAndClosingHidesIt) {
    PushButton(Program().main->HelpButton);
    HWND help = Program().help->Handle();
    EXPECT_TRUE(Program().help->Visible());
    EXPECT_TRUE(IsWindowEnabled(Program().main->Handle())) << "help is not modal";
    RECT first;
    GetWindowRect(help, &first);
    RECT main = Program().main->BoundsRect();
    // Help is larger than the main window, so centring moves it left and up: (430 − 696) / 2 =
    // −133 and (330 − 480) / 2 = −75. The maximum with zero keeps its top left corner on the
    // screen. The zero is a long because RECT's fields are.
    EXPECT_EQ(first.left, std::max(0L, main.left + ((main.right - main.left) - 696) / 2));
    EXPECT_EQ(first.top, std::max(0L, main.top + ((main.bottom - main.top) - 480) / 2));
    EXPECT_EQ(first.right - first.left, 696);
    EXPECT_EQ(first.bottom - first.top, 480);

    // The main window comes to the front first. Otherwise help would still be in front from the
    // first showing, and the check after the second press would prove nothing.
    SetForegroundWindow(Program().main->Handle());
    Pump();
    PushButton(Program().main->HelpButton);
    EXPECT_EQ(GetForegroundWindow(), help);
    // Windows are counted by caption over the whole thread, so a second help window would be found
    // even if the program's pointer still led to the first.
    int helpWindows = 0;
    for (HWND h : ThreadWindows())
        if (WindowText(h) == L"Справка") ++helpWindows;
    EXPECT_EQ(helpWindows, 1);

    // Closing hides; the next showing is the same window, where it was left.
    SetWindowPos(help, nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The window must be hidden but not destroyed: its handle stays valid and is the same at the
    // next showing. The place (5, 7) set just before tells a window that kept its place from one
    // centred again.
    SendMessageW(help, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(Program().help->Visible());
    EXPECT_TRUE(IsWindow(help));
    PushButton(Program().main->HelpButton);
    EXPECT_EQ(Program().help->Handle(), help);
    RECT again;
    GetWindowRect(help, &again);
    EXPECT_EQ(again.left, 5);
    EXPECT_EQ(again.top, 7);
}

TEST_F(MainWindow, HelpTextAndMemo) {
    std::wstring text = THelpForm::HelpText();
    // It ends with the flashing's warning, in the words the program warns with.
    const std::wstring warning = L"\r\n\r\n" + std::wstring(ui::Text(resources::TextId::FlashWarning));
    ASSERT_TRUE(text.ends_with(warning));
    text.resize(text.size() - warning.size());
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (size_t pos; (pos = text.find(L"\r\n", start)) != std::wstring::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    lines.push_back(text.substr(start));
    // The title, then paragraphs of one line each (the memo wraps them), an empty line between.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], L"Справка к программе “Vistrel”");
    int paragraphs = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (i % 2) {
            EXPECT_EQ(lines[i], L"") << i;
            continue;
        }
        ++paragraphs;
        EXPECT_EQ(lines[i].rfind(L"     ", 0), 0u) << "indented: " << i;
        EXPECT_GT(lines[i].size(), 100u) << "a whole paragraph: " << i;
    }
    EXPECT_EQ(paragraphs, 8);
    // Every feature is told: the frames, Try, the options, the tray and its pause, the hotkey,
    // the command line, the mask and the interval that varies.
    for (const wchar_t* told : {L"1000 миллисекунд", L"«Проба»", L"«Дополнительно…»", L"демонстрации экрана",
                                L"случайном месте", L"непрозрачность", L"«Пауза» на 15 минут", L"сочетание клавиш",
                                L"вместе с Windows", L"/start", L"/tray", L"/lang=en", L"/timinglog=",
                                L"«Маска…»", L"«Маска и перед кадром, столько же»", L"случайный интервал"})
        EXPECT_NE(text.find(told), std::wstring::npos) << testing::PrintToString(std::wstring(told));

    HWND memo = Program().help->Memo.Handle();
    EXPECT_EQ(Program().help->Memo.Text(), THelpForm::HelpText());
    LONG style = GetWindowLongW(memo, GWL_STYLE);
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & WS_VSCROLL);
    EXPECT_FALSE(style & WS_HSCROLL);
    EXPECT_FALSE(style & ES_AUTOHSCROLL) << "long lines must wrap";
    LOGFONTW lf = FontOf(memo);
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    // The memo follows the window's size.
    Program().help->Show();
    SetWindowPos(Program().help->Handle(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    RECT client, m;
    GetClientRect(Program().help->Handle(), &client);
    GetWindowRect(memo, &m);
    EXPECT_EQ(m.right - m.left, client.right);
    EXPECT_EQ(m.bottom - m.top, client.bottom);
    EXPECT_TRUE(GetWindowLongW(Program().help->Handle(), GWL_STYLE) & WS_MAXIMIZEBOX);
}

TEST_F(MainWindow, OptionWindowsShowModallyCentredOverTheMainWindow) {
    struct Row {
        ui::SpeedButton* button;
        ui::TForm* form;
        const wchar_t* caption;
        int width, height;
    } rows[] = {
        {&Program().main->TextPositionButton, Program().textPosition,
         L"Позиция текста на экране", 300, 155},
        {&Program().main->TextSettingsButton, Program().textSettings,
         L"Параметры вывода текста", 235, 185},
        {&Program().main->PictPositionButton, Program().pictPosition,
         L"Позиция и размер изображения", 360, 160},
        {&Program().main->PictSettingsButton, Program().pictSettings,
         L"Параметры вывода изображения", 305, 95},
    };
    RECT main;
    GetWindowRect(Program().main->Handle(), &main);
    for (const auto& r : rows) {
        ui::TForm* form = r.form;
        RECT shown{}, moved{};
        bool mainDisabled = false;
        // The first showing records the size and the centred place, then leaves the window at (11,
        // 13). The second only reads where it appears. The order matters, since moving a window
        // gives up its centring.
        WhileModal([&] { r.button->Click(); },
                   [&] {
                       if (!form->Visible()) return false;
                       GetWindowRect(form->Handle(), &shown);
                       mainDisabled = !IsWindowEnabled(Program().main->Handle());
                       SetWindowPos(form->Handle(), nullptr, 11, 13, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
                       PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
                       return true;
                   });
        EXPECT_EQ(WindowText(form->Handle()), r.caption);
        EXPECT_EQ(shown.right - shown.left, r.width);
        EXPECT_EQ(shown.bottom - shown.top, r.height);
        // The halves are cut to whole pixels: a window 300 × 155 sits 65 right of and 87 below the
        // main window's corner, and one 305 wide sits 62 to the right.
        EXPECT_EQ(shown.left, main.left + (430 - r.width) / 2);
        EXPECT_EQ(shown.top, main.top + (330 - r.height) / 2);
        EXPECT_TRUE(mainDisabled);
        EXPECT_FALSE(form->Visible());
        // Closing must undo the modal state, or the main window would stay deaf to the user after
        // its first option window.
        EXPECT_TRUE(IsWindowEnabled(Program().main->Handle()));
        LONG style = GetWindowLongW(form->Handle(), GWL_STYLE);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        // The next showing keeps the place where the window was left.
        WhileModal([&] { r.button->Click(); },
                   [&] {
                       if (!form->Visible()) return false;
                       GetWindowRect(form->Handle(), &moved);
                       PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
                       return true;
                   });
        EXPECT_EQ(moved.left, 11);
        EXPECT_EQ(moved.top, 13);
    }
    // The folder chooser: a dialog frame around a 291 x 306 client area.
    RECT client;
    // The client area is measured here, not the outer size as for the windows above, because the
    // frame's thickness is the system's and not part of the design.
    GetClientRect(Program().selectFolder->Handle(), &client);
    EXPECT_EQ(client.right, 291);
    EXPECT_EQ(client.bottom, 306);
    EXPECT_EQ(WindowText(Program().selectFolder->Handle()), L"Выбор папки");
}

TEST_F(MainWindow, CancellingTheFontAndFileDialogsChangesNothing) {
    ui::FontDesc before = Program().main->FontDialog.Font;
    before.color = ui::clBlue;  // a colour of its own must survive too
    Program().main->FontDialog.Font = before;
    std::wstring pathBefore = Program().main->PictPathEdit.Text();
    // Both buttons open a system dialog that answers to the same Cancel command, so one callback
    // serves the two. Waiting for the first dialog of this thread is enough to find it.
    for (ui::SpeedButton* button : {&Program().main->FontButton, &Program().main->OpenPicButton}) {
        WhileModal([&] { button->Click(); },
                   [] {
                       auto dialogs = ThreadDialogs();
                       if (dialogs.empty()) return false;
                       PostMessageW(dialogs.front(), WM_COMMAND, IDCANCEL, 0);
                       return true;
                   });
    }
    EXPECT_EQ(Program().main->FontDialog.Font, before);
    EXPECT_EQ(Program().main->PictPathEdit.Text(), pathBefore);
}

// The system's font dialog works with plain RGB colours, so a system colour has to be turned into
// one on the way in. Pressing OK without choosing another must give back the system colour itself,
// which goes on following the user's theme.
TEST_F(MainWindow, FontDialogOkKeepsASystemColourTheUserDidNotChange) {
    // A face the dialog lists on this system (Wine lists no "Arial", only its stand-in).
    Program().main->FontDialog.Font.name = L"Liberation Sans";
    WhileModal([] { Program().main->FontButton.Click(); },
               [] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   PostMessageW(dialogs.front(), WM_COMMAND, IDOK, 0);
                   return true;
               });
    const ui::FontDesc& font = Program().main->FontDialog.Font;
    EXPECT_EQ(font.name, L"Liberation Sans");
    // The height must survive a trip through points: 43 pixels at 96 per inch are 32.25 points,
    // and 32 whole points come back as 42.67, which rounds to 43.
    EXPECT_EQ(font.height, -43);
    EXPECT_EQ(font.color, ui::clWindowText);
    EXPECT_EQ(font.style, 0);
    EXPECT_EQ(font.charset, ui::kDefaultCharset) << "the face did not change";
}

TEST_F(MainWindow, OpenDialogAcceptsAFileThatDoesNotExist) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // The temporary folder's path already ends with a backslash. The tick count makes it unlikely
    // that a file of this name exists.
    std::wstring name = std::wstring(dir) + L"nowhere-" + std::to_wstring(GetTickCount()) + L".jpg";
    WhileModal([] { Program().main->OpenPicButton.Click(); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   HWND dlg = dialogs.front();
                   // The explorer-style dialog takes a typed name through its file-name box.
                   SendMessageW(dlg, CDM_SETCONTROLTEXT, cmb13, reinterpret_cast<LPARAM>(name.c_str()));
                   // The name goes into the plain edit field as well, so the dialog finds it in
                   // whichever of the two fields it has.
                   SetDlgItemTextW(dlg, edt1, name.c_str());
                   PostMessageW(dlg, WM_COMMAND, IDOK, 0);
                   return true;
               });
    // Had the dialog insisted on an existing file, OK would not have closed it and the path would
    // not have arrived here.
    EXPECT_EQ(Program().main->PictPathEdit.Text(), name);
}

// True when the keyboard focus is on h or inside it (a drop-down list's own field).
bool FocusIn(HWND h) {
    // GetFocus gives null when no window of this thread has the focus, and that counts as no.
    HWND focus = GetFocus();
    return focus && (focus == h || IsChild(h, focus));
}

TEST_F(MainWindow, FocusComesBackAfterEachModalWindowAndEveryShowingFocusesAControl) {
    struct Case {
        const char* what;
        ui::SpeedButton* opener;  // none: the about box
        ui::TForm* window;
        HWND left;                // the control the user leaves focused in it
    };
    // The about box has no form of its own, so its row is empty, and the loop below then calls the
    // handler directly and looks for a dialog of the thread.
    const Case cases[] = {
        {"text position", &Program().main->TextPositionButton, Program().textPosition,
         Program().textPosition->VAlignCB.Handle()},
        {"text output", &Program().main->TextSettingsButton, Program().textSettings,
         Program().textSettings->TextFileCheck.Handle()},
        {"picture position", &Program().main->PictPositionButton, Program().pictPosition,
         Program().pictPosition->FitToScreenRB.Handle()},
        {"picture output", &Program().main->PictSettingsButton, Program().pictSettings,
         Program().pictSettings->UsedFolderCheckBox.Handle()},
        {"about box", nullptr, nullptr, nullptr},
    };
    ui::Control* mainControls[] = {&Program().main->FrameTextEdit, &Program().main->DurationEdit};
    for (const auto& c : cases) {
        // The first showing leaves the focus on the row's chosen control, and the second checks
        // that the window starts at its first control all the same. Each showing also begins from
        // a different control of the main window, so a focus that always returned to one fixed
        // place would fail.
        for (int showing = 1; showing <= 2; ++showing) {
            SCOPED_TRACE(std::string(c.what) + ", showing " + std::to_string(showing));
            HWND before = mainControls[showing - 1]->Handle();
            SetFocus(before);
            Pump();
            ASSERT_EQ(GetFocus(), before);
            bool focusInside = false, focusFirst = false;
            // The about handler is called directly because BM_CLICK would move the focus to the
            // button, and that button would then be where the focus came back to.
            WhileModal([&] { c.opener ? c.opener->Click() : Program().main->AboutButtonClick(); },
                       [&] {
                           HWND shown = c.window ? (c.window->Visible() ? c.window->Handle() : nullptr)
                                                 : (ThreadDialogs().empty() ? nullptr : ThreadDialogs().front());
                           // Being visible is not enough: until the window is active, the focus
                           // may still be in the main window and the reading would be too early.
                           if (!shown || GetActiveWindow() != shown) return false;
                           // IsChild is false for the window itself, so a focus resting on the
                           // frame and on no control does not pass.
                           focusInside = GetFocus() && IsChild(shown, GetFocus());
                           if (c.window && showing == 1) SetFocus(c.left);
                           if (c.window && showing == 2)
                               focusFirst = FocusIn(GetNextDlgTabItem(shown, nullptr, FALSE));
                           PostMessageW(shown, WM_CLOSE, 0, 0);
                           return true;
                       });
            Pump();
            EXPECT_TRUE(focusInside) << "a control of the window has the focus";
            if (c.window && showing == 2) {
                EXPECT_TRUE(focusFirst) << "a modal window starts at its first control, not where it was left";
            }
            // This is checked for the about box too, after the pending messages are handled, so
            // the focus has had its chance to move back.
            EXPECT_EQ(GetFocus(), before) << "back on the main window's control";
        }
    }
}

TEST_F(MainWindow, TheFolderChooserGivesTheFocusBackToThePictureOutputWindow) {
    HWND left = Program().pictSettings->UsedFolderCheckBox.Handle();
    bool inside = false, back = false;
    WhileModal([] { Program().pictSettings->ShowModal(); },
               [&] {
                   // The flag is set before the inner chooser opens, so if this callback is called
                   // again while the chooser's messages run, it does not open a second one.
                   if (inside || !Program().pictSettings->Visible()) return false;
                   inside = true;
                   SetFocus(left);
                   // The inner call returns once the chooser has closed. The outer window is still
                   // open then, so the focus can be read before it is closed in its turn.
                   WhileModal([] { Program().pictSettings->SelectFolderButton.Click(); },
                              [&] {
                                  if (!Program().selectFolder->Visible()) return false;
                                  PostMessageW(Program().selectFolder->Handle(), WM_CLOSE, 0, 0);
                                  return true;
                              });
                   Pump();
                   back = GetFocus() == left;
                   PostMessageW(Program().pictSettings->Handle(), WM_CLOSE, 0, 0);
                   return true;
               });
    EXPECT_TRUE(back);
}

}  // namespace

namespace {
// The face the system draws for a font of this name: what a font dialog can list for it.
std::wstring DrawnFace(const wchar_t* name) {
    LOGFONTW lf{};
    lf.lfHeight = -43;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, name);
    ui::UniqueFont font(CreateFontIndirectW(&lf));
    ui::MemoryDC dc(nullptr);
    ui::SelectObjectScope select(dc.Get(), font.Get());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc.Get(), LF_FACESIZE, face);
    return face;
}

TEST_F(MainWindow, AFirstStartsFontDialogOpensOnTheFramesFaceAndSizeAndOkKeepsThem) {
    // Where the system has no Arial of its own, a stand-in draws it; the dialog lists only that.
    std::wstring face, size;
    WhileModal([] { Program().main->FontButton.Click(); },
               [&] {
                   auto dialogs = ThreadDialogs();
                   if (dialogs.empty()) return false;
                   wchar_t text[128] = {};
                   GetDlgItemTextW(dialogs.front(), cmb1, text, 128);
                   face = text;
                   GetDlgItemTextW(dialogs.front(), cmb3, text, 128);
                   size = text;
                   PostMessageW(dialogs.front(), WM_COMMAND, IDOK, 0);
                   return true;
               });
    EXPECT_EQ(face, DrawnFace(L"Arial"));
    const int dpi = ui::ScreenPixelsPerInch();
    EXPECT_EQ(size, std::to_wstring((43 * 72 * 2 + dpi) / (2 * dpi))) << "43 pixels in points at " << dpi;
    // Taken unchanged, the frame's font is what it was: the face it was asked by stays.
    EXPECT_EQ(Program().main->FontDialog.Font, (ui::FontDesc{L"Arial", -43, ui::clWindowText, 0, ui::kDefaultCharset}));
}
}  // namespace
