#include "settings/ValueRules.h"
#include "ui/ErrorText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace settings;
using Bytes = std::vector<std::uint8_t>;

// The message a decoder throws, or "" when it accepts the value.
std::wstring ErrorOf(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const ui::Error& e) {
        return e.Message();
    }
    return L"";
}

struct KindCase {
    std::uint32_t type;
    Bytes data;
    const wchar_t* error;  // "" when accepted
};

TEST(ValueRules, IntegersAndYesNoValues) {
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
        EXPECT_EQ(ErrorOf([&] { DecodeBool(L"Interval", c.type, c.data); }), c.error);
    }
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{0xE8, 0x03, 0, 0}), 1000);
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{0x08, 0, 0, 0xFF}), static_cast<std::int32_t>(0xFF000008));
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{0xFF, 0xFF, 0xFF, 0xFF}), -1);
    EXPECT_EQ(DecodeInteger(L"x", kDword, Bytes{7}), 7);
    EXPECT_TRUE(DecodeBool(L"x", kDword, Bytes{7, 0, 0, 0}));
    EXPECT_TRUE(DecodeBool(L"x", kDword, Bytes{0, 0, 0, 0x80}));
    EXPECT_FALSE(DecodeBool(L"x", kDword, Bytes{0, 0, 0, 0}));
}

TEST(ValueRules, Texts) {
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
    for (const auto& c : cases) EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

TEST(FontSizes, WholePointSizesSurviveASaveAndALoad) {
    for (int dpi : {72, 96, 120, 144, 192}) {
        for (int points = 1; points <= 400; ++points) {
            int height = HeightFromPointSize(points, dpi);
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
