#include "../common/ErrorOf.h"
#include "core/settings/ValueRules.h"
#include "core/ui/ErrorText.h"
#include "core/ui/Scaling.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace settings;
using Bytes = std::vector<std::uint8_t>;

using testing_support::ErrorOf;

// One stored value and the error its decoder must report, used by the integer, text and style byte
// tests.
struct KindCase {
    std::uint32_t type;
    Bytes data;
    const wchar_t* error;  // "" when accepted
};

TEST(ValueRules, IntegersAndYesNoValues) {
    // More than four bytes is reported before a wrong type: the text "12" with its zero is 3 bytes
    // and gets the type message, while "1000" with its zero is 5 and gets the other. An empty
    // value is accepted only under a type that is itself accepted.
    const KindCase cases[] = {
        {kDword, {0xE8, 0x03, 0, 0}, L""},
        {kDword, {7}, L""},  // a short DWORD still reads
        {kDword, {}, L""},
        {kDword, {1, 2, 3, 4, 5}, L"Failed to get data for 'Interval'"},
        {kString, {'1', '2', 0}, L"Invalid data type for 'Interval'"},
        {kString, {'1', '0', '0', '0', 0}, L"Failed to get data for 'Interval'"},
        {kBinary, {1, 0, 0, 0}, L"Invalid data type for 'Interval'"},
        {kExpandString, {}, L"Invalid data type for 'Interval'"},
        {11 /* QWORD */, {1, 0, 0, 0, 0, 0, 0, 0}, L"Failed to get data for 'Interval'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.data.size() << " bytes");
        EXPECT_EQ(ErrorOf([&] { DecodeInteger(L"Interval", c.type, c.data); }), c.error);
        // Both decoders must give the same error for each row, so a change to the checks of one
        // has to be made for the other.
        EXPECT_EQ(ErrorOf([&] { DecodeBool(L"Interval", c.type, c.data); }), c.error);
    }
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{0xE8, 0x03, 0, 0}), 1000);
    // The lowest byte comes first, so the last one carries the sign: 0xFF000008 reads as
    // -16777208.
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{0x08, 0, 0, 0xFF}), static_cast<std::int32_t>(0xFF000008));
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{0xFF, 0xFF, 0xFF, 0xFF}), -1);
    // Bytes that are not stored count as zero.
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{7}), 7);
    EXPECT_TRUE(DecodeBool(L"x", kDword, Bytes{7, 0, 0, 0}));
    // Any set bit means yes, even the top one alone, which as an integer would be negative.
    EXPECT_TRUE(DecodeBool(L"x", kDword, Bytes{0, 0, 0, 0x80}));
    EXPECT_FALSE(DecodeBool(L"x", kDword, Bytes{0, 0, 0, 0}));
}

TEST(ValueRules, Texts) {
    // Unlike integers, a text is checked for its type only when it has bytes; the same DWORD type
    // passes empty and fails with four bytes.
    const KindCase cases[] = {
        {kString, {'a', 'b', 0}, L""},
        {kExpandString, {'%', 'P', '%', 0}, L""},
        {kBinary, {}, L""},  // nothing stored reads as empty whatever its kind
        {kDword, {}, L""},
        {kBinary, {'a', 0}, L"Invalid data type for 'Text'"},
        {kDword, {1, 0, 0, 0}, L"Invalid data type for 'Text'"},
        {7 /* MULTI_SZ */, {'a', 0, 0}, L"Invalid data type for 'Text'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.data.size() << " bytes");
        EXPECT_EQ(ErrorOf([&] { DecodeString(L"Text", c.type, c.data); }), c.error);
    }
    EXPECT_EQ(DecodeString(L"Text", kExpandString, Bytes{'%', 'P', '%', 0}), "%P%");  // not expanded
    EXPECT_EQ(DecodeString(L"Text", kString, Bytes{'a', 0, 'b', 0}), "a");            // to the first zero
    EXPECT_EQ(DecodeString(L"Text", kString, Bytes{'a', 'b'}), "ab");                  // no zero stored
    EXPECT_EQ(DecodeString(L"Text", kString, Bytes{0xD2, 0xE5, 0}), "\xD2\xE5");      // bytes as stored
}

TEST(ValueRules, StyleByte) {
    // The type counts here even for an empty value, so an empty expandable text is refused. Two
    // bytes where one is wanted give the type message, not the one about getting data.
    const KindCase cases[] = {
        {kBinary, {5}, L""},
        {kBinary, {}, L""},
        {kNone, {9}, L""},
        {7 /* MULTI_SZ */, {0}, L""},
        {kBinary, {1, 0}, L"Invalid data type for 'FontStyle'"},
        {kDword, {1}, L"Invalid data type for 'FontStyle'"},
        {kString, {0}, L"Invalid data type for 'FontStyle'"},
        {kExpandString, {}, L"Invalid data type for 'FontStyle'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.data.size() << " bytes");
        std::uint8_t out[1] = {0};
        EXPECT_EQ(ErrorOf([&] { DecodeBinary(L"FontStyle", c.type, c.data, out); }), c.error);
    }
    std::uint8_t out[1] = {0};
    // The result is the number of bytes read, so a caller can tell nothing stored (0) from a
    // stored zero byte (1).
    EXPECT_EQ(DecodeBinary(L"FontStyle", kBinary, Bytes{}, out), 0u);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(DecodeBinary(L"FontStyle", kBinary, Bytes{0x0B}, out), 1u);
    EXPECT_EQ(out[0], 0x0B);
}

TEST(ValueRules, WriteFailureMessage) {
    EXPECT_EQ(ErrorOf([] { ThrowCannotWrite(L"Long"); }), L"Failed to set data for 'Long'");
}

TEST(FontSizes, MulDivRoundsHalvesAwayFromZero) {
    struct {
        int a, b, c, result;
    } cases[] = {
        {32, 96, 72, 43},   {-43, 72, 96, -32}, {43, 72, 96, 32},  {1, 1, 2, 1},
        {-1, 1, 2, -1},     {3, 1, 2, 2},       {-3, 1, 2, -2},    {5, 1, 3, 2},
        {4, 1, 3, 1},       {1, -1, 2, -1},     {7, 1, 0, -1},     {0, 96, 72, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::MulDivRound(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(FontSizes, StoredSizesOfAnyNumberGiveAHeightWithoutOverflow) {
    // A stored size may be any number. 0xA0000000 points at 96 pixels per inch is exactly the
    // smallest int's worth of pixels, whose negation overflowed; one point more is beyond int.
    const int kMin = -2147483647 - 1, kMax = 2147483647;
    struct {
        int a, b, c, result;
    } cases[] = {
        {-1610612736, 96, 72, kMin}, {-1610612737, 96, 72, -1}, {kMax, 2, 1, -1}, {kMin, 1, -1, -1},
        {kMin, 1, 1, kMin},          {kMax, 96, 96, kMax},      {kMin, 72, 96, -1610612736},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::MulDivRound(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
    EXPECT_EQ(HeightFromPointSize(-1610612736, 96), kMin) << "the smallest int negated stays itself";
    EXPECT_EQ(HeightFromPointSize(-1610612737, 96), 1);
    EXPECT_EQ(PointSizeFromHeight(kMin, 72), kMin);
}

TEST(FontSizes, WholePointSizesSurviveASaveAndALoad) {
    // From 72 dpi up a point is at least one pixel, so rounding to whole pixels loses no size: 1
    // pt at 96 dpi is 1.33, stored as 1, which reads back as 0.75 and rounds to 1. Below 72 dpi
    // neighbouring sizes would share a height.
    for (int dpi : {72, 96, 120, 144, 192}) {
        for (int points = 1; points <= 400; ++points) {
            int height = HeightFromPointSize(points, dpi);
            // A negative height asks Windows for a character height, a positive one for a cell
            // height, so the sign must survive both conversions.
            ASSERT_LT(height, 0);
            ASSERT_EQ(PointSizeFromHeight(height, dpi), points) << points << " pt at " << dpi << " dpi";
        }
    }
    EXPECT_EQ(PointSizeFromHeight(-43, 96), 32);  // the design font saves as 32
    EXPECT_EQ(HeightFromPointSize(32, 96), -43);
    EXPECT_EQ(PointSizeFromHeight(40, 96), -30);  // a cell height comes back as a cell height
    EXPECT_EQ(HeightFromPointSize(-30, 96), 40);
}

}  // namespace

namespace {
// A small code page: ASCII, and Cyrillic Zhe as 0xC6; anything else becomes '?'.
const CodePage kToyCodePage{
    [](std::u16string_view text) {
        // One byte for each UTF-16 code unit. The loss is intended: Ω and Ψ both become '?', which
        // lets the tests tell a companion's text from what the code page kept of it.
        std::string out;
        for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : c == u'Ж' ? '\xC6' : '?';
        return out;
    },
    [](std::string_view bytes) {
        std::u16string out;
        // The byte goes through unsigned char because char may be signed; 0xC6 would then be -58
        // and never equal the constant.
        for (char b : bytes) out += static_cast<unsigned char>(b) == 0xC6 ? u'Ж' : static_cast<char16_t>(static_cast<unsigned char>(b));
        return out;
    }};
}  // namespace

TEST(ValueRules, ExactTextBesideTheStoredText) {
    // "Ω Ж": the code page stores "? \xC6"; the companion keeps the UTF-16 code units.
    const Bytes omega = {0xA9, 0x03, ' ', 0, 0x16, 0x04};
    struct Case {
        const char* name;
        std::string ansi;
        bool hasCompanion;
        std::uint32_t type;
        Bytes companion;
        std::u16string expected;
    };
    // The companion is used only when it is binary, has an even length and turns into exactly the
    // stored text in the code page. Otherwise the stored text is decoded: with "\xC6" stored, the
    // companion's "? \xC6" no longer agrees, so Ж comes back.
    const Case cases[] = {
        {"the companion still matches", "? \xC6", true, kBinary, omega, u"Ω Ж"},
        {"no companion", "? \xC6", false, kNone, {}, u"? Ж"},
        {"the stored text changed since", "\xC6", true, kBinary, omega, u"Ж"},
        {"an odd length is no UTF-16 text", "? \xC6", true, kBinary, {0xA9, 0x03, ' ', 0, 0x16}, u"? Ж"},
        {"a companion of another kind", "? \xC6", true, kString, omega, u"? Ж"},
        {"an empty companion for an empty text", "", true, kBinary, {}, u""},
    };
    for (const Case& c : cases) {
        const StoredCompanion companion{c.type, c.companion};
        // A null pointer means there is no companion, which is not the same as one with no bytes.
        EXPECT_EQ(DecodeText(c.ansi, c.hasCompanion ? &companion : nullptr, kToyCodePage), c.expected) << c.name;
    }
}

TEST(ValueRules, TextAsTheAnsiReadingReportsIt) {
    // "Ж!" as UTF-16 code units, as the registry keeps every text.
    const Bytes zhe = {0x16, 0x04, '!', 0};
    const Bytes zheZero = {0x16, 0x04, '!', 0, 0, 0};
    struct Case {
        const char* name;
        std::uint32_t type;
        Bytes kept;
        // A std::string built with a length, since the closing zero is part of what is compared
        // and a plain literal would stop before it.
        std::string ansi;
    };
    // Only the two single-text types gain a closing zero, and only when they have bytes, an even
    // length and no zero yet. Types that are not text pass through byte for byte, without the code
    // page.
    const Case cases[] = {
        {"a text with its zero", kString, zheZero, std::string("\xC6!\0", 3)},
        {"a text without its zero is given one", kString, zhe, std::string("\xC6!\0", 3)},
        {"so is an expandable one", kExpandString, zhe, std::string("\xC6!\0", 3)},
        {"but not a list of texts", kMultiString, zhe, "\xC6!"},
        {"an odd last byte is dropped, and no zero given", kString, {0x16, 0x04, '!', 0, 'x'}, "\xC6!"},
        {"an empty text stays empty", kString, {}, ""},
        {"what the code page cannot hold", kString, {0xA9, 0x03, 0, 0}, std::string("?\0", 2)},
        {"binary as kept", kBinary, {0x16, 0x04, '!'}, "\x16\x04!"},
        {"a DWORD as kept", kDword, {1, 2, 3, 4}, "\x01\x02\x03\x04"},
    };
    for (const Case& c : cases) EXPECT_EQ(AnsiReading(c.type, c.kept, kToyCodePage), c.ansi) << c.name;

    // The closing zero is not part of the text, so both forms read alike.
    EXPECT_EQ(KeptText(zheZero), u"Ж!");
    EXPECT_EQ(KeptText(zhe), u"Ж!");
    EXPECT_EQ(KeptText(Bytes{'a', 0, 0, 0, 'b', 0}), u"a") << "up to the first zero";
    EXPECT_EQ(KeptText(Bytes{'a', 0, 'b'}), u"a") << "whole code units only";
}

TEST(ValueRules, TextOfEachWriter) {
    // An earlier version's companion for "Ω Ж", whose code page form is "? \xC6".
    const Bytes omega = {0xA9, 0x03, ' ', 0, 0x16, 0x04};
    const StoredCompanion companion{kBinary, omega};
    struct Case {
        const char* writer;
        std::u16string kept;
        bool hasCompanion;
        std::u16string expected;
    };
    // The companion wins only when the kept text is what the code page makes of it: "Ω Ж" becomes
    // "? \xC6" and reads back as "? Ж". The last row shows why comparing code page forms alone is
    // not enough: "Ψ Ж" has that same form, yet it must come back as itself.
    const Case cases[] = {
        {"a Unicode writer", u"Ω Ж", false, u"Ω Ж"},
        {"an ANSI writer", u"? Ж", false, u"? Ж"},
        {"an earlier version with its companion", u"? Ж", true, u"Ω Ж"},
        {"a companion that no longer matches", u"Ж", true, u"Ж"},
        {"a Unicode writer after an earlier version: its text, not the companion", u"Ψ Ж", true, u"Ψ Ж"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(c.kept, c.hasCompanion ? &companion : nullptr, kToyCodePage), c.expected) << c.writer;
}
