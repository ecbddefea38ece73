/*
 * Checks the rules for a number typed into a spin box and the wording of error texts by calling
 * the functions directly, with no window involved. The spin tests go from parsing a text, through
 * its value and the correction on leaving the box, to stepping and the filter on typed characters.
 * Most use the range 300 to 9999, so one text can be followed from test to test.
 */
#include "core/ui/ErrorText.h"
#include "core/ui/SpinRules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace ui;

struct ParseCase {
    const wchar_t* text;
    std::optional<int> number;
};

TEST(SpinRules, ReadsDecimalWholeNumbersOnly) {
    // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit an int before the
    // minus is applied.
    const ParseCase cases[] = {
        {L"1000", 1000},        {L"+5", 5},       {L"-5", -5},         {L"007", 7},
        {L"", std::nullopt},    {L"-", std::nullopt}, {L"+", std::nullopt}, {L",", std::nullopt},
        {L"1,5", std::nullopt}, {L"1.5", std::nullopt}, {L" 5", std::nullopt}, {L"5-", std::nullopt},
        {L"2147483647", 2147483647}, {L"-2147483648", -2147483647 - 1},
        {L"2147483648", std::nullopt}, {L"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text length " << wcslen(c.text));
        EXPECT_EQ(spin::ParseNumber(c.text), c.number);
    }
}

TEST(SpinRules, ValueIsUnclampedAndMinimumForNonNumbers) {
    EXPECT_EQ(spin::ValueOf(L"5", 300), 5);
    EXPECT_EQ(spin::ValueOf(L"12000", 300), 12000);
    EXPECT_EQ(spin::ValueOf(L"", 300), 300);
    EXPECT_EQ(spin::ValueOf(L"-", 300), 300);
}

struct LeaveCase {
    const wchar_t* text;
    // Empty when the text is to stay as it is, which covers non-numbers as well as numbers in
    // range, both limits included.
    std::optional<int> replacement;
};

TEST(SpinRules, LeavingClampsOnlyNumbersOutsideTheRange) {
    const LeaveCase cases[] = {
        {L"5", 300}, {L"12000", 9999}, {L"300", std::nullopt}, {L"9999", std::nullopt},
        {L"-7", 300}, {L"", std::nullopt}, {L"-", std::nullopt}, {L"1,5", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(spin::ClampOnLeave(c.text, 300, 9999), c.replacement);
}

TEST(SpinRules, StepsAreClampedIntoTheRange) {
    EXPECT_EQ(spin::Step(L"9999", 300, 9999, +1), 9999);
    EXPECT_EQ(spin::Step(L"9998", 300, 9999, +1), 9999);
    EXPECT_EQ(spin::Step(L"300", 300, 9999, -1), 300);
    EXPECT_EQ(spin::Step(L"", 300, 9999, +1), 301);  // a non-number counts as the minimum
    // The step comes before the clamp: 12000 becomes 11999, then 9999. Clamping first would give
    // 9998.
    EXPECT_EQ(spin::Step(L"12000", 300, 9999, -1), 9999);
    EXPECT_EQ(spin::Step(L"5", 300, 9999, +1), 300);
    // One more than the largest int must stop at the maximum and not wrap round to a negative
    // number.
    EXPECT_EQ(spin::Step(L"2147483647", 1, 2147483647, +1), 2147483647);
}

TEST(SpinRules, TypingFilter) {
    // The filter judges one character at a time, so it lets through a separator or sign that
    // ParseNumber may still refuse, as in "1,5" or "5-".
    for (wchar_t ch : std::wstring(L"0123456789+-,")) EXPECT_TRUE(spin::AcceptsChar(ch, L','));
    EXPECT_FALSE(spin::AcceptsChar(L'.', L','));
    EXPECT_TRUE(spin::AcceptsChar(L'.', L'.'));
    EXPECT_TRUE(spin::AcceptsChar(L'\b', L','));   // backspace
    EXPECT_TRUE(spin::AcceptsChar(0x16, L','));    // Ctrl+V
    EXPECT_FALSE(spin::AcceptsChar(L'\r', L','));  // Enter
    for (wchar_t ch : std::wstring(L"aZ я e$ ")) EXPECT_FALSE(spin::AcceptsChar(ch, L','));
}

// The dot is 0x2E: a closing quote (0x27), a bracket (0x29) and a line feed sort before it and get
// no stop, while a slash (0x2F), digits and letters do.
TEST(ErrorText, FullStopOnlyAfterCharactersSortingAfterTheDot) {
    struct Case {
        const wchar_t* message;
        const wchar_t* shown;
    } cases[] = {
        {L"Stream read error", L"Stream read error."},
        {L"Ошибка ввода-вывода", L"Ошибка ввода-вывода."},
        {L"Done.", L"Done."},
        {L"Failed to get data for 'Interval'", L"Failed to get data for 'Interval'"},
        {L"I/O error 32", L"I/O error 32."},
        {L"Cannot open (x)", L"Cannot open (x)"},
        {L"line\r\n", L"line\r\n"},
        {L"", L""},
        {L"a/", L"a/."},
    };
    for (const auto& c : cases) EXPECT_EQ(WithFullStop(c.message), c.shown);
}

TEST(ErrorText, FormatReplacesEveryPlaceholder) {
    EXPECT_EQ(FormatMessageText(L"Invalid data type for '%s'", L"Interval"),
              L"Invalid data type for 'Interval'");
    EXPECT_EQ(FormatMessageText(L"%s and %s", L"x"), L"x and x");
    EXPECT_EQ(FormatMessageText(L"100%", L"x"), L"100%");
}

}  // namespace
