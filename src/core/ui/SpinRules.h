// The rules of a numeric spin box, kept apart from the control so they can be checked alone.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace ui::spin {

// The text as a decimal whole number (optional sign, digits, fits in 32 bits), or nothing.
std::optional<int> ParseNumber(std::wstring_view text);

// The box's value: its number, unclamped, or the minimum when the text is not a number.
int ValueOf(std::wstring_view text, int minimum);

int Clamp(int value, int minimum, int maximum);

// What leaving the box does: a number outside the range becomes its nearest bound;
// anything else stays as it is (nothing returned).
std::optional<int> ClampOnLeave(std::wstring_view text, int minimum, int maximum);

// One step of an arrow button or an Up/Down key.
int Step(std::wstring_view text, int minimum, int maximum, int delta);

// Typing accepts digits, signs, the decimal separator and control keys other than Enter.
bool AcceptsChar(wchar_t ch, wchar_t decimalSeparator);

}  // namespace ui::spin
