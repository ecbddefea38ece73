// The settings file: the stored values in UTF-8 text, one line a value, keeping every kind and
// byte length a registry value can have, so that the value rules read a value from it exactly
// as they read the same value from the registry. Its lines:
//
//   ; a comment (also "#"), and blank lines
//   [Vistrel]                    the one section (optional; no other may stand in the file)
//   Interval=1000                a DWORD of four bytes: a whole number, -2147483648..4294967295,
//                                or 0x and one to eight hexadecimal digits
//   Text="Ωμέγα \"ok\""          a string (REG_SZ) ending in its one terminating zero; inside the
//                                quotes \\ \" \n \r \t and \xHH (U+00HH, not 00) are escapes
//   FontStyle=hex:05             binary bytes (REG_BINARY), two hexadecimal digits each, by commas
//   Other=hex(2):25,00,00,00     any other kind by its number in hexadecimal, with its bytes as
//                                the registry keeps them (a text kind's in UTF-16LE): an
//                                expandable string, a DWORD of another length, a string without
//                                its zero or with an odd last byte
//
// A name is the text before the first "=", spaces and tabs around it and around the value left
// out; names compare without regard to ASCII case, as the registry's do, and stand once. Lines
// end in LF or CRLF; a UTF-8 byte-order mark at the start is allowed. A file that breaks any of
// this is damaged as a whole: its first such line is named.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace settings {

// A value as the registry keeps it: its type and bytes (a text kind's in UTF-16LE code units).
struct KeptValue {
    std::uint32_t type = 0;
    std::string bytes;
    bool operator==(const KeptValue&) const = default;
};

struct NamedValue {
    std::u16string name;
    KeptValue value;
    bool operator==(const NamedValue&) const = default;
};

struct SettingsFileText {
    std::vector<NamedValue> values;  // in the file's order
    std::size_t damagedLine = 0;     // 0 when the file is well formed, else its first bad line (from 1)
};

// The most bytes a settings file may have; a longer one is not read.
inline constexpr std::size_t kMostSettingsFileBytes = 16u << 20;

SettingsFileText ParseSettingsFile(std::string_view bytes);
// The file of these values in their order, with the heading the program writes (UTF-8, CRLF, no
// byte-order mark). Names are as a parsed file gives them.
std::string WriteSettingsFile(const std::vector<NamedValue>& values);

// The registry's comparison of value names, for the names the program uses: ASCII letters
// without regard to case, everything else exactly.
bool SameValueName(std::u16string_view a, std::u16string_view b);

// A text as a string value's bytes (UTF-16LE and a terminating zero), and UTF-8 both ways (a
// lone surrogate or a malformed sequence gives false).
std::string StringValueBytes(std::u16string_view text);
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out);
bool Utf16ToUtf8(std::u16string_view utf16, std::string& out);

}  // namespace settings
