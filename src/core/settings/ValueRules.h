// How stored settings values are read back: which kinds and sizes each kind of value accepts,
// and the conversions between a font's height in pixels and its size in points.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace settings {

// Registry value types, by their numbers.
enum : std::uint32_t {
    kNone = 0,
    kString = 1,
    kExpandString = 2,
    kBinary = 3,
    kDword = 4,
    kMultiString = 7,
};

// Each decoder takes the value's type and bytes as stored and throws ui::Error with the
// value's name in the message when the value is not of an acceptable kind.

// A DWORD of at most four bytes; more bytes cannot be read, any other type is refused.
std::int32_t DecodeInteger(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data);
// An integer whose every non-zero value is true.
bool DecodeBool(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data);
// A string or expandable string, as stored, up to its first zero byte; zero bytes of any type
// are empty text.
std::string DecodeString(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data);
// At most `capacity` bytes of any type but string, expandable string and DWORD; returns the
// number of bytes copied into out.
std::size_t DecodeBinary(std::wstring_view name, std::uint32_t type, std::span<const std::uint8_t> data,
                         std::span<std::uint8_t> out);

// The system's ANSI code page, both ways.
struct CodePage {
    std::function<std::string(std::u16string_view)> toAnsi;
    std::function<std::u16string(std::string_view)> fromAnsi;
};

// The kinds the registry keeps as UTF-16 text and the ANSI reading hands over in the code page.
bool IsTextKind(std::uint32_t type);
// A value's bytes as the ANSI reading reports them, from the bytes the registry keeps: a text
// kind's whole UTF-16 code units in the code page (an odd last byte is no code unit), with a
// zero added to a single text of whole code units that does not end in one; any other kind as
// kept. The kinds' rules and the messages for wrong kinds are taken from these bytes.
std::string AnsiReading(std::uint32_t type, std::span<const std::uint8_t> kept, const CodePage& codePage);
// A text kind's text as kept: its whole UTF-16 code units (little-endian) up to the first zero.
std::u16string KeptText(std::span<const std::uint8_t> kept);

// A companion value as stored by an earlier version beside a text the code page could not hold:
// its type and bytes.
struct StoredCompanion {
    std::uint32_t type = kNone;
    std::span<const std::uint8_t> data;
};
// The text of a string value whose stored form is ansi: the companion's UTF-16 code units (little-
// endian) when it is binary, holds whole code units and the code page still turns it into ansi;
// otherwise ansi as the code page reads it.
std::u16string DecodeText(std::string_view ansi, const StoredCompanion* companion, const CodePage& codePage);
// The text of a text value kept as `kept`: exactly that, unless it is only what the code page
// reads from an ANSI writer's bytes, when a companion beside it may still hold more (DecodeText).
std::u16string TextOf(std::u16string_view kept, const StoredCompanion* companion, const CodePage& codePage);

[[noreturn]] void ThrowCannotWrite(std::wstring_view name);

// A size in points as a character height in pixels (negative), and back.
int HeightFromPointSize(int points, int pixelsPerInch);
int PointSizeFromHeight(int height, int pixelsPerInch);

}  // namespace settings
