// The interval and duration boxes on the real controls, with the timer's interval after each step.
#include "ProgramFixture.h"

namespace {

using namespace testing_support;

// Sends what the user's keys and clicks would: characters, Up/Down keys, arrow-button clicks.
void Perform(ui::SpinEdit& box, const std::wstring& actions) {
    box.SetFocus();
    SendMessageW(box.Handle(), EM_SETSEL, 0, -1);
    RECT rc;
    GetClientRect(box.UpDownHandle(), &rc);
    for (wchar_t a : actions) {
        switch (a) {
        case L'^':
        case L'v':
            SendMessageW(box.Handle(), WM_KEYDOWN, a == L'^' ? VK_UP : VK_DOWN, 0);
            break;
        case L'U':
        case L'D': {
            LPARAM at = MAKELPARAM(rc.right / 2, a == L'U' ? rc.bottom / 4 : rc.bottom * 3 / 4);
            SendMessageW(box.UpDownHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(box.UpDownHandle(), WM_LBUTTONUP, 0, at);
            break;
        }
        default:
            SendMessageW(box.Handle(), WM_CHAR, a, 0);
        }
        Pump();
    }
}

struct SpinCase {
    int start;
    const wchar_t* actions;  // ^ v: Up/Down keys; U D: arrow buttons; others typed over the text
    const wchar_t* typedText;
    UINT typedInterval;
    const wchar_t* leftText;
    UINT leftInterval;
};

class IntervalBox : public ProgramTest {};

TEST_F(IntervalBox, TypingArrowsAndLeavingDriveTheTimer) {
    const SpinCase cases[] = {
        {1000, L"5", L"5", 1000, L"300", 300},
        {1000, L"12000", L"12000", 1200, L"9999", 9999},
        {1000, L"9999", L"9999", 9999, L"9999", 9999},
        {9998, L"^", L"9999", 9999, L"9999", 9999},
        {9998, L"U", L"9999", 9999, L"9999", 9999},
        {9999, L"^U", L"9999", 9999, L"9999", 9999},
        {301, L"vv", L"300", 300, L"300", 300},
        {300, L"D", L"300", 300, L"300", 300},
        {1000, L"\b", L"", 300, L"", 300},           // cleared: the minimum at once, text kept
        {1000, L"1a2", L"12", 1000, L"300", 300},    // a letter is refused
        {1000, L"-5", L"-5", 300, L"300", 300},     // "-" alone already counts as the minimum
        {1000, L"-", L"-", 300, L"-", 300},          // a lone sign counts as the minimum
        {1000, L"\r", L"1000", 1000, L"1000", 1000},  // Enter is refused
        {500, L"\b^", L"301", 301, L"301", 301},      // an arrow on an empty box steps from the minimum
    };
    auto& box = Program().main->IntervalEdit;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "start " << c.start << ", case text " << c.typedText);
        box.SetValue(c.start);
        ASSERT_EQ(Program().main->MainTimer.Interval(), static_cast<UINT>(c.start));
        Perform(box, c.actions);
        EXPECT_EQ(box.Text(), c.typedText);
        EXPECT_EQ(Program().main->MainTimer.Interval(), c.typedInterval);
        Program().main->DurationEdit.SetFocus();  // leave the box
        Pump();
        EXPECT_EQ(box.Text(), c.leftText);
        EXPECT_EQ(Program().main->MainTimer.Interval(), c.leftInterval);
    }
}

TEST_F(IntervalBox, ChangeEventFiresOnEveryChangeOfTheText) {
    auto& box = Program().main->IntervalEdit;
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    box.SetValue(2000);  // from code
    EXPECT_EQ(changes, 1);
    Perform(box, L"5");  // typing over the selection
    EXPECT_EQ(changes, 2);
    Program().main->DurationEdit.SetFocus();  // the clamp on leaving
    Pump();
    EXPECT_EQ(changes, 3);
    Perform(box, L"U");  // arrows
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(box.Text(), L"301");
}

TEST_F(IntervalBox, ValuesFromCodeAreClampedReadingIsNot) {
    struct {
        ui::SpinEdit* box;
        int set;
        const wchar_t* text;
    } cases[] = {
        {&Program().main->IntervalEdit, 100, L"300"},  {&Program().main->IntervalEdit, 20000, L"9999"},
        {&Program().main->DurationEdit, 0, L"1"},          {&Program().main->DurationEdit, 1000, L"250"},
        {&Program().main->DurationEdit, -5, L"1"},         {&Program().main->DurationEdit, 5000, L"250"},
    };
    for (const auto& c : cases) {
        c.box->SetValue(c.set);
        EXPECT_EQ(c.box->Text(), c.text);
    }
    // The duration box has no handler: typing leaves its unclamped value readable.
    Perform(Program().main->DurationEdit, L"5000");
    EXPECT_EQ(Program().main->DurationEdit.Value(), 5000);
    Perform(Program().main->DurationEdit, L"\b");
    EXPECT_EQ(Program().main->DurationEdit.Value(), 1);
}

}  // namespace
