/*
 * Turns the settings file's bytes into named values and back, each value held as a type number and
 * raw bytes. Reading goes line by line: ParseSettingsFile splits at the first "=", and ParseValue
 * picks the quoted, hexadecimal or number reader by the value's first characters. A reader refuses
 * by returning nothing, and the first refusal drops every value and leaves only the line's number.
 * Writing goes through ValueText, which takes the plainest form that reads back to the same type
 * and bytes, so a change to a reader needs its match in the writer.
 */
#include "SettingsFile.h"

#include "ValueRules.h"

#include <algorithm>
#include <optional>

namespace settings {

namespace {

constexpr std::string_view kSection = "[Vistrel]";
// ParseSettingsFile reads this text back with the rest, so each of its lines has to begin with ";"
// and the literal has to be UTF-8.
constexpr std::string_view kHeading =
    "; Vistrel: the settings of this copy. While this file stands beside the program they are kept\r\n"
    "; here and nothing is written to the registry; without it they are kept in the registry.\r\n"
    "; Vistrel: настройки этой копии. Пока этот файл лежит рядом с программой, они хранятся здесь\r\n"
    "; и в реестр ничего не записывается; без него они хранятся в реестре.\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Takes off spaces and tabs only. A stray carriage return or other control character stays, and
// the later checks refuse it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Gives -1 for anything else, so callers test the result before they shift or combine it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool SameAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Lowest byte first, as the registry keeps a DWORD: 1000 (0x3E8) becomes E8 03 00 00.
std::string DwordBytes(std::uint32_t v) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(v >> (8 * i) & 0xFF);
    return bytes;
}

// "1000", "-5", "0x00FFFFFF": the DWORD's value.
std::optional<std::uint32_t> Number(std::string_view s) {
    // A bare "0x" is too short for this branch and fails below at its "x"; so does a signed
    // "-0x10".
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        // Eight digits fill the 32 bits. Leading zeros count as digits, so nothing can be shifted
        // out at the top.
        if (s.size() > 8) return std::nullopt;
        std::uint32_t v = 0;
        for (char c : s) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = v << 4 | static_cast<std::uint32_t>(d);
        }
        return v;
    }
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    // Ten digits at most keep the sum far inside 64 bits, so the range can be tested after the
    // loop. A lone "-" is empty by now.
    if (s.empty() || s.size() > 10) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (negative ? v > 0x80000000u : v > 0xFFFFFFFFu) return std::nullopt;
    // The low 32 bits of the difference are the two's complement form: -5 gives 0xFFFFFFFB. "-1"
    // and "4294967295" give the same DWORD.
    return static_cast<std::uint32_t>(negative ? 0 - v : v);
}

// "05,ff, 00" (or nothing): the bytes.
std::optional<std::string> HexBytes(std::string_view s) {
    std::string bytes;
    // No bytes at all is a valid value. It is settled before the loop, which wants an item on both
    // sides of every comma and so refuses "05,".
    if (Trimmed(s).empty()) return bytes;
    for (;;) {
        const std::size_t comma = s.find(',');
        const std::string_view item = Trimmed(s.substr(0, comma));
        if (item.size() != 2 || HexDigit(item[0]) < 0 || HexDigit(item[1]) < 0) return std::nullopt;
        bytes += static_cast<char>(HexDigit(item[0]) << 4 | HexDigit(item[1]));
        if (comma == std::string_view::npos) return bytes;
        s.remove_prefix(comma + 1);
    }
}

// The text between the quotes of a string value, escapes read.
std::optional<std::u16string> QuotedText(std::string_view s) {
    // The length test keeps a single quote from serving as both the opening and the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string utf8;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') return std::nullopt;  // a quote inside is written \"
        // Control characters must be escaped, except a tab, which is also read as it stands.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return std::nullopt;
        if (c != '\\') {
            utf8 += c;
            continue;
        }
        // The closing quote is already cut off, so a backslash in front of it is the last
        // character here and escapes nothing.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case '\\': utf8 += '\\'; break;
        case '"': utf8 += '"'; break;
        case 'n': utf8 += '\n'; break;
        case 'r': utf8 += '\r'; break;
        case 't': utf8 += '\t'; break;
        case 'x': {
            if (i + 2 >= s.size()) return std::nullopt;
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            // \x00 is refused because a zero would end the text early; hi | lo is 0 only when both
            // digits are.
            if (hi < 0 || lo < 0 || (hi | lo) == 0) return std::nullopt;
            const unsigned code = static_cast<unsigned>(hi << 4 | lo);
            if (code < 0x80) {
                utf8 += static_cast<char>(code);
            } else {
                // From 0x80 up the code point takes two bytes in UTF-8: \xe9 becomes C3 A9.
                utf8 += static_cast<char>(0xC0 | code >> 6);
                utf8 += static_cast<char>(0x80 | (code & 0x3F));
            }
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    std::u16string text;
    if (!Utf8ToUtf16(utf8, text)) return std::nullopt;
    return text;
}

// Expects a trimmed value. The "hex" prefixes are matched in lower case only, and whatever has no
// known prefix must pass as a number, so an empty value is refused too.
std::optional<KeptValue> ParseValue(std::string_view s) {
    if (!s.empty() && s.front() == '"') {
        const auto text = QuotedText(s);
        if (!text) return std::nullopt;
        return KeptValue{kString, StringValueBytes(*text)};
    }
    if (s.substr(0, 4) == "hex:") {
        auto bytes = HexBytes(s.substr(4));
        if (!bytes) return std::nullopt;
        return KeptValue{kBinary, std::move(*bytes)};
    }
    if (s.substr(0, 4) == "hex(") {
        const std::size_t close = s.find("):");
        // The digits start at index 4, so a close of 4 means none and one past 12 means more than
        // eight, which would overflow the type.
        if (close == std::string_view::npos || close == 4 || close > 12) return std::nullopt;
        std::uint32_t type = 0;
        for (char c : s.substr(4, close - 4)) {
            const int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            type = type << 4 | static_cast<std::uint32_t>(d);
        }
        auto bytes = HexBytes(s.substr(close + 2));
        if (!bytes) return std::nullopt;
        // The type is taken as given, even one that has a form of its own.
        return KeptValue{type, std::move(*bytes)};
    }
    const auto number = Number(s);
    if (!number) return std::nullopt;
    return KeptValue{kDword, DwordBytes(*number)};
}

// The text of a string value whose bytes are exactly a text and its one terminating zero, for
// the quoted form; none otherwise.
std::optional<std::string> QuotableText(const KeptValue& v) {
    // Two bytes are the least that hold the terminating zero. An odd last byte would be lost in
    // the quoted form, so such a value goes out as hexadecimal.
    if (v.type != kString || v.bytes.size() < 2 || v.bytes.size() % 2 != 0) return std::nullopt;
    std::u16string units(v.bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(v.bytes[2 * i]) |
                                         static_cast<unsigned char>(v.bytes[2 * i + 1]) << 8);
    if (units.back() != u'\0') return std::nullopt;
    units.pop_back();
    // A second zero could not be written, since QuotedText refuses \x00.
    if (units.find(u'\0') != std::u16string::npos) return std::nullopt;
    std::string utf8;
    // A lone surrogate has no UTF-8 form; the hexadecimal form then keeps the bytes.
    if (!Utf16ToUtf8(units, utf8)) return std::nullopt;
    return utf8;
}

// Writes only escapes that QuotedText reads. Bytes from 0x80 up are parts of longer UTF-8
// characters and pass unchanged.
std::string Quoted(std::string_view utf8) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20 || u == 0x7F) {
                out += "\\x";
                out += kDigits[u >> 4];
                out += kDigits[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    return out + '"';
}

std::string HexList(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto u = static_cast<unsigned char>(bytes[i]);
        if (i) out += ',';
        out += kDigits[u >> 4];
        out += kDigits[u & 0xF];
    }
    return out;
}

std::string HexNumber(std::uint32_t v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // The body runs at least once, so type 0 gives "0" and not the empty digits that ParseValue
    // refuses.
    do {
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    } while (v);
    return out;
}

std::string ValueText(const KeptValue& v) {
    // Only a DWORD of exactly four bytes is written as a number, because Number's result is always
    // stored as four. Other lengths fall through to the last form, which keeps their length.
    if (v.type == kDword && v.bytes.size() == 4) {
        std::uint32_t raw = 0;
        for (int i = 0; i < 4; ++i) raw |= std::uint32_t{static_cast<unsigned char>(v.bytes[i])} << (8 * i);
        // Signed, so 0xFFFFFFFF is written as -1 even if the file said 4294967295; both read back
        // to the same bytes.
        return std::to_string(static_cast<std::int32_t>(raw));
    }
    if (const auto text = QuotableText(v)) return Quoted(*text);
    if (v.type == kBinary) return "hex:" + HexList(v.bytes);
    return "hex(" + HexNumber(v.type) + "):" + HexList(v.bytes);
}

}  // namespace

bool SameValueName(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// Low byte of each unit first: "Hi" gives 48 00 69 00 00 00, and an empty text gives just the two
// zero bytes.
std::string StringValueBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2 + 2);
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    bytes.append(2, '\0');
    return bytes;
}

// When it returns false, out holds what was converted before the fault.
bool Utf8ToUtf16(std::string_view utf8, std::u16string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length; 0 marks a continuation byte or one that can start no
        // sequence.
        std::size_t length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) return false;
        char32_t code = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = code << 6 | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        // kLeast is indexed by length: C0 AF decodes to 0x2F, below the 0x80 that two bytes must
        // reach, so it is refused.
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        if (code >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give D83D and its lower ten
            // 0x200 give DE00.
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return true;
}

bool Utf16ToUtf8(std::u16string_view utf16, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (i + 1 == utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) return false;
            // The increment takes the low surrogate as well, so the loop does not meet it again as
            // a lone one.
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return false;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return true;
}

SettingsFileText ParseSettingsFile(std::string_view bytes) {
    SettingsFileText file;
    if (bytes.size() > kMostSettingsFileBytes) {
        // Names the line in which the limit is passed: the line feeds within the allowed bytes,
        // plus one.
        file.damagedLine = 1 + static_cast<std::size_t>(
                                   std::count(bytes.begin(), bytes.begin() + kMostSettingsFileBytes, '\n'));
        return file;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::size_t number = 0;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // The last line needs no line feed, and one at the very end starts no further line.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Captures by reference, so it reports the line being read. The values go, so that no
        // caller can use half a file.
        auto damaged = [&] {
            file.values.clear();
            file.damagedLine = number;
            return file;
        };
        std::u16string ignored;
        // Checks the whole line, comments included; the converted text itself is not used.
        if (!Utf8ToUtf16(line, ignored)) return damaged();
        line = Trimmed(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // The section line changes nothing for the lines after it, so it may also stand after
            // values or more than once.
            if (!SameAscii(line, kSection)) return damaged();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return damaged();
        NamedValue value;
        const std::string_view name = Trimmed(line.substr(0, equals));
        const auto kept = ParseValue(Trimmed(line.substr(equals + 1)));
        if (name.empty() || !kept || !Utf8ToUtf16(name, value.name)) return damaged();
        // The outer tabs are already trimmed, so a tab found here stands inside the name and is
        // refused like other control characters.
        for (char c : name)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return damaged();
        // "interval" after "Interval" is a duplicate, and the later line is the one reported.
        for (const NamedValue& earlier : file.values)
            if (SameValueName(earlier.name, value.name)) return damaged();
        value.value = *kept;
        file.values.push_back(std::move(value));
    }
    return file;
}

// Names go out unescaped, so they must hold no "=" or control character, have no blanks at their
// ends and not begin with ";", "#" or "[".
std::string WriteSettingsFile(const std::vector<NamedValue>& values) {
    std::string out(kHeading);
    out += kSection;
    out += "\r\n";
    for (const NamedValue& v : values) {
        std::string name;
        Utf16ToUtf8(v.name, name);
        out += name + '=' + ValueText(v.value) + "\r\n";
    }
    return out;
}

}  // namespace settings
