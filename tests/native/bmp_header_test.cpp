/*
 * Builds small BMP files in memory with MakeBmp, changes chosen bytes, and compares the verdict
 * and layout that CheckBmp returns with what those bytes should give. A good file must come back
 * as Picture with its size, depth, coding, palette and pixel position filled in. A damaged one
 * must give NotValid when a field holds an unacceptable value and ReadError when the header or
 * colour table runs out of bytes. Missing pixels are a separate matter: the verdict stays Picture
 * and only bitsComplete turns false. The byte positions written by the tests count from the start
 * of the file.
 */
#include "../common/TestPictures.h"
#include "core/engine/BmpHeader.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace engine;
using namespace testpict;

const std::vector<std::uint32_t> kColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF,
                                             0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF};

BmpCheck Check(const Bytes& b) { return CheckBmp(b.data(), b.size()); }

TEST(BmpHeader, EveryDepthAndCodingIsAccepted) {
    // The braces of o fill bits, coding, os2, topDown and infoSize in that order. paletteSize is
    // two to the power of the depth up to 8 bits, and 0 above that, where pixels hold their
    // colours directly.
    struct Case { BmpOptions o; std::uint32_t coding; size_t paletteSize; };
    const Case cases[] = {
        {{1}, kBmpRgb, 2},           {{4}, kBmpRgb, 16},         {{8}, kBmpRgb, 256},
        {{16}, kBmpRgb, 0},          {{24}, kBmpRgb, 0},         {{32}, kBmpRgb, 0},
        {{8, Coding::Rle8}, kBmpRle8, 256},  {{4, Coding::Rle4}, kBmpRle4, 16},
        {{16, Coding::BitFields}, kBmpBitFields, 0}, {{32, Coding::BitFields}, kBmpBitFields, 0},
        {{32, Coding::BitFields, false, false, 124}, kBmpBitFields, 0},
        {{24, Coding::Rgb, false, true}, kBmpRgb, 0}, {{8, Coding::Rgb, false, false, 108}, kBmpRgb, 256},
        {{1, Coding::Rgb, true}, kBmpRgb, 2}, {{4, Coding::Rgb, true}, kBmpRgb, 16},
        {{8, Coding::Rgb, true}, kBmpRgb, 256}, {{24, Coding::Rgb, true}, kBmpRgb, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.o.bits << " bits, coding " << int(c.o.coding) << ", os2 "
                                        << c.o.os2 << ", header " << c.o.infoSize);
        // A 1-bit pixel can only choose between two palette entries, so its pattern must keep to
        // two colours; the other depths have room for all eight.
        const int colours = c.o.bits == 1 ? 2 : 8;
        Grid g = Pattern(7, 5, std::vector<std::uint32_t>(kColours.begin(), kColours.begin() + colours));
        Bytes file = MakeBmp(g, c.o);
        BmpCheck r = Check(file);
        // The layout is only worth comparing for a Picture, so a wrong verdict ends the whole test
        // here, later cases included.
        ASSERT_EQ(r.verdict, BmpVerdict::Picture);
        EXPECT_EQ(r.layout.width, 7);
        // A negative height marks rows stored from the top down; the sign is kept in the layout
        // for the caller to act on.
        EXPECT_EQ(r.layout.height, c.o.topDown ? -5 : 5);
        EXPECT_EQ(r.layout.bitCount, c.o.bits);
        EXPECT_EQ(r.layout.coding, c.coding);
        EXPECT_EQ(r.layout.palette.size(), c.paletteSize);
        if (c.paletteSize) {
            EXPECT_EQ(r.layout.palette[0], g.At(0, 0));
        }
        EXPECT_TRUE(r.layout.bitsComplete);
        // Nothing follows the pixels in these files, so offset plus size must land exactly on the
        // end, for run-length data too.
        EXPECT_EQ(r.layout.bitsOffset + r.layout.bitsSize, file.size());
        // Rows are padded to whole 4-byte units. Seven pixels at 24 bits are 168 bits; 168 + 31 =
        // 199, 199 / 32 = 6, and 6 * 4 gives 24 bytes.
        EXPECT_EQ(r.layout.rowBytes, (7u * c.o.bits + 31) / 32 * 4);
        if (c.coding == kBmpBitFields) {
            EXPECT_NE(r.layout.masks[0], 0u);
        }
    }
}

TEST(BmpHeader, ZeroBytesIsAnEmptyPicture) {
    // A null pointer is allowed together with size 0, and the result is Empty, unlike a file of
    // one byte, which is a ReadError.
    EXPECT_EQ(CheckBmp(nullptr, 0).verdict, BmpVerdict::Empty);
}

// Each case spoils a good 8-bit file in one way.
TEST(BmpHeader, FaultsGiveTheirVerdicts) {
    const Grid g = Pattern(7, 5, kColours);
    const Bytes good = MakeBmp(g, {8});
    // The OS/2 form has a 12-byte info header instead of 40, so its planes sit at 22 and its depth
    // at 24, not at 26 and 28.
    const Bytes goodCore = MakeBmp(g, {8, Coding::Rgb, true});
    struct Case {
        const char* what;
        // Points at one of the two files above, which therefore have to outlive the table.
        const Bytes* base;
        std::function<void(Bytes&)> spoil;
        BmpVerdict verdict;
    };
    // Fields are little-endian, low byte first: 257 would be written as 1, 1. Neither helper
    // checks the index, so it must lie inside the base file.
    auto at16 = [](size_t i, unsigned v) { return [=](Bytes& b) { b[i] = v & 0xFF; b[i + 1] = v >> 8; }; };
    auto at32 = [](size_t i, std::uint32_t v) { return [=](Bytes& b) { Set32(b, i, v); }; };
    // Some cases pin the order of the checks: five bytes that start with 'X' give ReadError, so
    // the length is judged before the signature. Cutting at 14 + 40 + 100 leaves 25 of the 256
    // four-byte colours.
    const Case cases[] = {
        {"one byte", &good, [](Bytes& b) { b.resize(1); }, BmpVerdict::ReadError},
        {"file header only", &good, [](Bytes& b) { b.resize(14); }, BmpVerdict::ReadError},
        {"not BM", &good, [](Bytes& b) { b[1] = 'A'; }, BmpVerdict::NotValid},
        {"lower-case bm", &good, [](Bytes& b) { b[0] = 'b'; b[1] = 'm'; }, BmpVerdict::NotValid},
        {"short not-BM file", &good, [](Bytes& b) { b.resize(5); b[0] = 'X'; }, BmpVerdict::ReadError},
        {"info header cut", &good, [](Bytes& b) { b.resize(30); }, BmpVerdict::ReadError},
        {"info header 13 bytes", &good, at32(14, 13), BmpVerdict::NotValid},
        {"info header 39 bytes", &good, at32(14, 39), BmpVerdict::NotValid},
        {"info header longer than the file", &good, at32(14, 0xFFFFFFF0u), BmpVerdict::ReadError},
        {"two planes", &good, at16(26, 2), BmpVerdict::NotValid},
        {"no plane", &good, at16(26, 0), BmpVerdict::NotValid},
        {"two planes, OS/2", &goodCore, at16(22, 2), BmpVerdict::NotValid},
        {"depth 2", &good, at16(28, 2), BmpVerdict::NotValid},
        {"depth 0", &good, at16(28, 0), BmpVerdict::NotValid},
        {"depth 16, OS/2", &goodCore, at16(24, 16), BmpVerdict::NotValid},
        {"RLE8 at 4 bits", &good, [](Bytes& b) { Set32(b, 30, 1); b[28] = 4; }, BmpVerdict::NotValid},
        {"RLE4 at 8 bits", &good, at32(30, 2), BmpVerdict::NotValid},
        {"bit fields at 8 bits", &good, at32(30, 3), BmpVerdict::NotValid},
        {"embedded JPEG coding", &good, at32(30, 4), BmpVerdict::NotValid},
        {"coding 99", &good, at32(30, 99), BmpVerdict::NotValid},
        {"width 0", &good, at32(18, 0), BmpVerdict::NotValid},
        {"negative width", &good, at32(18, 0xFFFFFFFFu), BmpVerdict::NotValid},
        {"height 0", &good, at32(22, 0), BmpVerdict::NotValid},
        {"height of the least int", &good, at32(22, 0x80000000u), BmpVerdict::NotValid},
        {"more colours than the depth has", &good, at32(46, 257), BmpVerdict::NotValid},
        {"colour table cut", &good, [](Bytes& b) { b.resize(14 + 40 + 100); }, BmpVerdict::ReadError},
        {"OS/2 colour table cut", &goodCore, [](Bytes& b) { b.resize(14 + 12 + 100); }, BmpVerdict::ReadError},
        {"pixel offset past the end", &good, at32(10, 100000), BmpVerdict::ReadError},
    };
    for (const auto& c : cases) {
        // Spoiling a copy keeps the faults from adding up from case to case.
        Bytes b = *c.base;
        c.spoil(b);
        EXPECT_EQ(Check(b).verdict, c.verdict) << c.what;
    }
}

TEST(BmpHeader, MissingPixelsAreReportedAfterTheSizeIsKnown) {
    Bytes b = MakeBmp(Pattern(7, 5, kColours), {24});
    // The 5 rows of 24 bytes make 120 bytes of pixels; with 119 left the header can still be used,
    // so this is not a ReadError.
    b.pop_back();
    BmpCheck r = Check(b);
    ASSERT_EQ(r.verdict, BmpVerdict::Picture);
    EXPECT_FALSE(r.layout.bitsComplete);

    // A header that promises 65,535 x 65,535 at 32 bits, with no pixels at all.
    Bytes huge = MakeBmp(Pattern(1, 1, kColours), {32});
    Set32(huge, 18, 65535);
    Set32(huge, 22, 65535);
    r = Check(huge);
    ASSERT_EQ(r.verdict, BmpVerdict::Picture);
    EXPECT_FALSE(r.layout.bitsComplete);
    // The size promised by the header, 17,179,344,900 bytes, does not fit in 32 bits; the ull
    // suffix makes the expected product 64-bit as well.
    EXPECT_EQ(r.layout.imageBytes, 65535ull * 65535 * 4);
}

TEST(BmpHeader, PixelsStartAtTheFileOffsetOrRightAfterTheTable) {
    Bytes b = MakeBmp(Pattern(7, 5, kColours), {8});
    const size_t afterTable = 14 + 40 + 256 * 4;
    EXPECT_EQ(Check(b).layout.bitsOffset, afterTable);
    // An offset of 0 falls back to the first byte after the colour table, 14 + 40 + 1024 = 1078.
    Set32(b, 10, 0);  // no offset given
    EXPECT_EQ(Check(b).layout.bitsOffset, afterTable);
    // A gap between the table and the pixels.
    Bytes gap = MakeBmp(Pattern(7, 5, kColours), {8});
    // Six filler bytes move the pixels to 1084. The offset field must be raised to match, or the
    // filler would be read as pixels.
    gap.insert(gap.begin() + afterTable, 6, 0xEE);
    Set32(gap, 10, static_cast<std::uint32_t>(afterTable + 6));
    BmpCheck r = Check(gap);
    EXPECT_EQ(r.layout.bitsOffset, afterTable + 6);
    EXPECT_TRUE(r.layout.bitsComplete);
}

TEST(BmpHeader, RunLengthDataIsBoundedByTheFileAndNeverTopDown) {
    Bytes b = MakeBmp(Pattern(7, 5, kColours), {8, Coding::Rle8});
    Set32(b, 34, 0xFFFFFF);  // a size field far past the end
    BmpCheck r = Check(b);
    ASSERT_EQ(r.verdict, BmpVerdict::Picture);
    EXPECT_EQ(r.layout.bitsOffset + r.layout.bitsSize, b.size());
    // The same file passed with height 5, oversized size field included, so the negative height
    // alone causes the refusal.
    Set32(b, 22, static_cast<std::uint32_t>(-5));
    EXPECT_EQ(Check(b).verdict, BmpVerdict::NotValid);
}

}  // namespace
