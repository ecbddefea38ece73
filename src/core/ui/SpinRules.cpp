/*
 * Reads the text of a spin box as a number and keeps it within the box's range. ValueOf,
 * ClampOnLeave and Step all read through ParseNumber, so they agree on what a number is.
 */
#include "SpinRules.h"

#include <cstdint>
#include <limits>

namespace ui::spin {

std::optional<int> ParseNumber(std::wstring_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
        negative = text[i] == L'-';
        ++i;
    }
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c < L'0' || c > L'9') return std::nullopt;
        value = value * 10 + (c - L'0');
        // One past the largest int is let through because the smallest int's digits are read
        // before the sign is applied. Stopping here also keeps long input from overflowing 64
        // bits.
        if (value > std::int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int ValueOf(std::wstring_view text, int minimum) {
    return ParseNumber(text).value_or(minimum);
}

int Clamp(int value, int minimum, int maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

std::optional<int> ClampOnLeave(std::wstring_view text, int minimum, int maximum) {
    auto number = ParseNumber(text);
    if (!number) return std::nullopt;
    int clamped = Clamp(*number, minimum, maximum);
    if (clamped == *number) return std::nullopt;
    return clamped;
}

int Step(std::wstring_view text, int minimum, int maximum, int delta) {
    // Added in 64 bits so that a step at int's limits cannot wrap before the range check.
    std::int64_t next = std::int64_t{ValueOf(text, minimum)} + delta;
    if (next < minimum) return minimum;
    if (next > maximum) return maximum;
    return static_cast<int>(next);
}

// Judges one character without its place, so "1-2" passes here and ParseNumber refuses it.
bool AcceptsChar(wchar_t ch, wchar_t decimalSeparator) {
    if (ch >= L'0' && ch <= L'9') return true;
    if (ch == L'+' || ch == L'-' || ch == decimalSeparator) return true;
    return ch < 0x20 && ch != L'\r';
}

}  // namespace ui::spin
