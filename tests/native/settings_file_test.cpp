#include "core/settings/SettingsFile.h"
#include "core/settings/ValueRules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace settings;

std::string Dword(std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Sz(std::u16string_view text) { return StringValueBytes(text); }

struct ParseCase {
    const char* what;
    std::string file;
    std::vector<NamedValue> values;
    std::size_t damagedLine = 0;
};

TEST(SettingsFile, ReadsEveryKindWithItsBytes) {
    const ParseCase cases[] = {
        {"empty", "", {}},
        {"heading and section only", "; comment\r\n# another\r\n\r\n[Vistrel]\r\n", {}},
        {"decimal DWORDs", "Interval=1000\nFontColor=-16777208\nTop=4294967295\nLeast=-2147483648\n",
         {{u"Interval", {kDword, Dword(1000)}},
          {u"FontColor", {kDword, Dword(0xFF000008)}},
          {u"Top", {kDword, Dword(0xFFFFFFFF)}},
          {u"Least", {kDword, Dword(0x80000000)}}}},
        {"hexadecimal DWORD", "TextBackColor=0x00FFFFFF\nA=0Xa\n",
         {{u"TextBackColor", {kDword, Dword(0xFFFFFF)}}, {u"A", {kDword, Dword(10)}}}},
        {"spaces round the name and value, CRLF, a byte-order mark", "\xEF\xBB\xBF  Long \t= 40 \r\n",
         {{u"Long", {kDword, Dword(40)}}}},
        {"texts in UTF-8 with escapes",
         "Text=\"Ωμέγα \\\"ok\\\" ☃ 😀\"\nPath=\"C:\\\\Фото\\\\\"\nEmpty=\"\"\nCtl=\"a\\tb\\nc\\rd\\x01\\xe9\"\nRaw=\"a\tb\"\n",
         {{u"Text", {kString, Sz(u"Ωμέγα \"ok\" ☃ 😀")}},
          {u"Path", {kString, Sz(u"C:\\Фото\\")}},
          {u"Empty", {kString, Sz(u"")}},
          {u"Ctl", {kString, Sz(u"a\tb\nc\rd\x01\u00e9")}},
          {u"Raw", {kString, Sz(u"a\tb")}}}},
        {"binary and other kinds", "FontStyle=hex:05\nNone=hex:\nExp=hex(2):25,00, 78 ,00,00,00\nShort=hex(4):07\nQ=hex(b):01,02\n",
         {{u"FontStyle", {kBinary, "\x05"}},
          {u"None", {kBinary, ""}},
          {u"Exp", {kExpandString, std::string("%\0x\0\0\0", 6)}},
          {u"Short", {kDword, "\x07"}},
          {u"Q", {11, "\x01\x02"}}}},
        {"a last line without its end", "Long=40", {{u"Long", {kDword, Dword(40)}}}},
        {"a section of any case", "[vistrel]\nLong=1\n", {{u"Long", {kDword, Dword(1)}}}},
        {"another section", "Long=1\n[Other]\n", {}, 2},
        {"no equals sign", "[Vistrel]\nInterval\n", {}, 2},
        {"no name", "=5\n", {}, 1},
        {"a bare word", "Text=hello\n", {}, 1},
        {"a number too large", "Interval=4294967296\n", {}, 1},
        {"a number too small", "Interval=-2147483649\n", {}, 1},
        {"nine hex digits", "Interval=0x100000000\n", {}, 1},
        {"an unclosed quote", "Text=\"abc\n", {}, 1},
        {"text after the quote", "Text=\"abc\" x\n", {}, 1},
        {"a quote inside", "Text=\"a\"b\"\n", {}, 1},
        {"an unknown escape", "Text=\"a\\q\"\n", {}, 1},
        {"a zero escape", "Text=\"a\\x00\"\n", {}, 1},
        {"a short escape", "Text=\"a\\x4\"\n", {}, 1},
        {"a bad hex byte", "FontStyle=hex:5\n", {}, 1},
        {"a trailing comma", "FontStyle=hex:05,\n", {}, 1},
        {"an empty kind", "V=hex():00\n", {}, 1},
        {"invalid UTF-8 in a text", "A=1\nText=\"\xCF\xF0\xE8\"\n", {}, 2},
        {"invalid UTF-8 in a comment", "; \xFF\n", {}, 1},
        {"an encoded surrogate", "Text=\"\xED\xA0\x80\"\n", {}, 1},
        {"an overlong form", "Text=\"\xC0\xAF\"\n", {}, 1},
        {"a name twice, in another case", "Long=1\nlong=2\n", {}, 2},
        {"a control character in a name", "Lo\x01ng=1\n", {}, 1},
        {"a UTF-16 file", std::string("\xFF\xFE" "L\0o\0n\0g\0=\0" "1\0", 14), {}, 1},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsFileText parsed = ParseSettingsFile(c.file);
        EXPECT_EQ(parsed.damagedLine, c.damagedLine);
        EXPECT_EQ(parsed.values, c.values);
    }
}

TEST(SettingsFile, WritesEachValueSoThatItReadsBackTheSame) {
    const std::vector<NamedValue> values = {
        {u"ConnectType", {kDword, Dword(1)}},
        {u"Text", {kString, Sz(u"Здесь \"ваш\" текст\\ ☃ 😀\t\r\n\x01\x7f")}},
        {u"FontColor", {kDword, Dword(0xFF000008)}},
        {u"FontStyle", {kBinary, "\x0f"}},
        {u"Empty", {kBinary, ""}},
        {u"Expandable", {kExpandString, Sz(u"%PATH%")}},
        {u"NoZero", {kString, "a\0b\0"}},
        {u"OddLength", {kString, std::string("a\0b", 3)}},
        {u"ZeroInside", {kString, std::string("a\0\0\0b\0\0\0", 8)}},
        {u"LoneSurrogate", {kString, std::string("\x00\xD8\0\0", 4)}},
        {u"ShortDword", {kDword, "\x01\x02"}},
        {u"None", {0, "xy"}},
        {u"Имя", {kDword, Dword(5)}},
    };
    const std::string text = WriteSettingsFile(values);
    const SettingsFileText parsed = ParseSettingsFile(text);
    EXPECT_EQ(parsed.damagedLine, 0u);
    EXPECT_EQ(parsed.values, values);
    // What a user reads and edits: the usual kinds in their plain forms.
    EXPECT_NE(text.find("\r\nConnectType=1\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFontColor=-16777208\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nFontStyle=hex:0f\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nText=\"Здесь \\\"ваш\\\" текст\\\\ ☃ 😀\\t\\r\\n\\x01\\x7f\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nExpandable=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n[Vistrel]\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(0, 10), "; Vistrel:") << "a heading, no byte-order mark";
}

TEST(SettingsFile, AFileLongerThanTheLimitIsDamagedWhereTheLimitFalls) {
    std::string file = "Long=1\n";
    file.resize(kMostSettingsFileBytes + 1, ';');
    const SettingsFileText parsed = ParseSettingsFile(file);
    EXPECT_EQ(parsed.damagedLine, 2u);
    EXPECT_TRUE(parsed.values.empty());
}

TEST(SettingsFile, NamesCompareAsTheRegistryComparesThem) {
    EXPECT_TRUE(SameValueName(u"Interval", u"INTERVAL"));
    EXPECT_FALSE(SameValueName(u"Interval", u"Interva"));
    EXPECT_FALSE(SameValueName(u"Имя", u"ИМЯ")) << "beyond ASCII, exactly";
}

TEST(SettingsFile, TheShippedFileIsTheHeadingTheProgramWrites) {
    std::ifstream in(VISTREL_SOURCE_DIR "/packaging/Vistrel.ini", std::ios::binary);
    ASSERT_TRUE(in) << "packaging/Vistrel.ini";
    const std::string shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(shipped, WriteSettingsFile({}));
}

}  // namespace
