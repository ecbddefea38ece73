/*
 * Checks how a BMP file's header is read and how the decoder passes the picture on. Files are
 * built in memory by MakeBmp, then often spoiled at a fixed byte offset, and given to CheckBmp,
 * which returns a verdict and a layout. The later tests run DecodeBmp with a RecordingSink that
 * keeps what it was handed, and use the layout from CheckBmp as the measure, so the two functions
 * must agree. A verdict of Picture says only that the header is usable: whether all the pixels are
 * there is told separately by bitsComplete.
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
    // The coding column is the number expected in the layout, not the helper's own enum. The table
    // size is 2 to the power of the depth up to 8 bits, and 0 above that, even though the pattern
    // uses at most 8 colours.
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
        // One bit can tell only two colours apart, so that pattern takes just the first two.
        const int colours = c.o.bits == 1 ? 2 : 8;
        Grid g = Pattern(7, 5, std::vector<std::uint32_t>(kColours.begin(), kColours.begin() + colours));
        Bytes file = MakeBmp(g, c.o);
        BmpCheck r = Check(file);
        ASSERT_EQ(r.verdict, BmpVerdict::Picture);
        EXPECT_EQ(r.layout.width, 7);
        // The layout keeps the sign of the height: negative means that the top row comes first.
        EXPECT_EQ(r.layout.height, c.o.topDown ? -5 : 5);
        EXPECT_EQ(r.layout.bitCount, c.o.bits);
        EXPECT_EQ(r.layout.coding, c.coding);
        EXPECT_EQ(r.layout.palette.size(), c.paletteSize);
        if (c.paletteSize) {
            // This relies on MakeBmp putting the colour of the first cell at the head of the
            // table.
            EXPECT_EQ(r.layout.palette[0], g.At(0, 0));
        }
        EXPECT_TRUE(r.layout.bitsComplete);
        EXPECT_EQ(r.layout.bitsOffset + r.layout.bitsSize, file.size());
        // Rows are padded to 4 bytes: 7 pixels at 24 bits are 168 bits, and 199 / 32 * 4 gives 24
        // bytes. Run-length files go through the same check, so this is the size of an unpacked
        // row, not of the coded data.
        EXPECT_EQ(r.layout.rowBytes, (7u * c.o.bits + 31) / 32 * 4);
        if (c.coding == kBmpBitFields) {
            EXPECT_NE(r.layout.masks[0], 0u);
        }
    }
}

TEST(BmpHeader, ZeroBytesIsAnEmptyPicture) {
    // The pointer is null here, so the size has to be looked at before any byte is.
    EXPECT_EQ(CheckBmp(nullptr, 0).verdict, BmpVerdict::Empty);
}

// Each case spoils a good 8-bit file in one way.
TEST(BmpHeader, FaultsGiveTheirVerdicts) {
    const Grid g = Pattern(7, 5, kColours);
    const Bytes good = MakeBmp(g, {8});
    // The OS/2 header is only 12 bytes long, so its planes are at offset 22 and its depth at 24,
    // where the longer header has them at 26 and 28.
    const Bytes goodCore = MakeBmp(g, {8, Coding::Rgb, true});
    struct Case {
        const char* what;
        const Bytes* base;
        std::function<void(Bytes&)> spoil;
        BmpVerdict verdict;
    };
    // Both helpers return a function that writes v at byte i, low byte first; they capture by copy
    // because i and v are gone by the time it runs. Offsets count from the start of the file, so
    // the 14 bytes of the file header are included: 18 is the width, 22 the height, 30 the coding,
    // 46 the number of colours.
    auto at16 = [](size_t i, unsigned v) { return [=](Bytes& b) { b[i] = v & 0xFF; b[i + 1] = v >> 8; }; };
    auto at32 = [](size_t i, std::uint32_t v) { return [=](Bytes& b) { Set32(b, i, v); }; };
    // A file that ends too early is a ReadError, and a field with an impossible value is NotValid.
    // Length comes first: 5 bytes starting with X are a ReadError, not a bad signature. The least
    // int is refused as a height because it has no positive counterpart in 32 bits. The cut colour
    // table ends at byte 154, where a whole one would end at 1078.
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
        // Each case spoils its own copy, as the base files are shared by all the rows.
        Bytes b = *c.base;
        c.spoil(b);
        EXPECT_EQ(Check(b).verdict, c.verdict) << c.what;
    }
}

TEST(BmpHeader, MissingPixelsAreReportedAfterTheSizeIsKnown) {
    Bytes b = MakeBmp(Pattern(7, 5, kColours), {24});
    // Five rows of 24 bytes need 120, and 119 are left.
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
    // The product is 17,179,344,900, more than 32 bits can hold, so the size must be worked out in
    // 64 bits.
    EXPECT_EQ(r.layout.imageBytes, 65535ull * 65535 * 4);
}

TEST(BmpHeader, PixelsStartAtTheFileOffsetOrRightAfterTheTable) {
    Bytes b = MakeBmp(Pattern(7, 5, kColours), {8});
    const size_t afterTable = 14 + 40 + 256 * 4;
    EXPECT_EQ(Check(b).layout.bitsOffset, afterTable);
    // An offset of 0 is not taken literally, which would put the pixels on top of the header; they
    // are taken to follow the table, at byte 1078.
    Set32(b, 10, 0);  // no offset given
    EXPECT_EQ(Check(b).layout.bitsOffset, afterTable);
    // A gap between the table and the pixels.
    Bytes gap = MakeBmp(Pattern(7, 5, kColours), {8});
    gap.insert(gap.begin() + afterTable, 6, 0xEE);
    // The pixels have moved 6 bytes on, to 1084, and only this field says so; the header and the
    // table are unchanged.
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
    // A negative height asks for top-down rows, which run-length coding does not allow. The
    // oversized size field is still in place but was accepted above, so the height alone brings
    // the refusal.
    Set32(b, 22, static_cast<std::uint32_t>(-5));
    EXPECT_EQ(Check(b).verdict, BmpVerdict::NotValid);
}

// The decoder as the bitmap section takes it: the frame asked for, then the coded rows; a sink
// that cannot hold the picture is asked nothing more.
class RecordingSink : public PictureSink {
public:
    explicit RecordingSink(bool hold = true) : hold_(hold) {}
    // The colours are copied during the call, so the tests can compare them after the decoder has
    // returned.
    std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        frames.push_back(f);
        palette.assign(f.palette, f.palette + f.colours);
        // The address returned only has to be non-null. There is one byte behind it and no stride,
        // so nothing can be drawn there and the rows have to come through TakeCoded.
        stride = 0;
        return hold_ ? &byte_ : nullptr;
    }
    bool TakeCoded(const CodedRows& rows) noexcept override {
        // The bytes are copied, one entry per call, so a test can also tell how often rows were
        // handed over.
        coded.emplace_back(rows.data, rows.data + rows.size);
        coding = rows.coding;
        bits = rows.bits;
        masks = rows.masks != nullptr;
        return true;
    }
    std::vector<DecodedFrame> frames;
    std::vector<std::uint32_t> palette;
    std::vector<Bytes> coded;
    std::uint32_t coding = 0;
    unsigned bits = 0;
    bool masks = false;

private:
    bool hold_;
    std::uint8_t byte_ = 0;
};

TEST(BmpHeader, TheDecoderAsksForThePicturesFrameThenHandsOnItsCodedRows) {
    const Grid g = Pattern(7, 5, kColours);
    // frameBits is the depth of the frame asked for, which need not be the file's: 16 bits with
    // masks asks for 32, while the rows are still handed over as 16. colours is a lower limit for
    // the table. padding is the number of bytes the decoder adds after run-length data.
    struct Case { BmpOptions o; unsigned frameBits; std::size_t colours; bool bottomUp; std::size_t padding; };
    const Case cases[] = {
        {{24}, 24, 0, true, 0},
        {{24, Coding::Rgb, false, true}, 24, 0, false, 0},
        {{8}, 8, 8, true, 0},
        {{4, Coding::Rle4}, 4, 8, true, 514},
        {{8, Coding::Rle8}, 8, 8, true, 514},
        {{16, Coding::BitFields}, 32, 0, true, 0},
        {{1, Coding::Rgb, true}, 1, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.o.bits << " bits, coding " << static_cast<int>(c.o.coding));
        const Bytes file = MakeBmp(c.o.bits == 1 ? Pattern(7, 5, {0x000000, 0xFFFFFF}) : g, c.o);
        const BmpLayout l = Check(file).layout;
        RecordingSink sink;
        const DecodeResult r = DecodeBmp(file.data(), file.size(), sink, {});
        ASSERT_EQ(r.status, DecodeStatus::Decoded);
        // A fatal check, because frames[0] is read next; it also ends the test, so the remaining
        // cases are not run.
        ASSERT_EQ(sink.frames.size(), 1u);
        const DecodedFrame& f = sink.frames[0];
        EXPECT_EQ(f.width, 7);
        // The frame's height is positive even for the top-down file; the row order is told by
        // bottomUp alone.
        EXPECT_EQ(f.height, 5);
        EXPECT_EQ(f.fullWidth, 7);
        EXPECT_EQ(f.fullHeight, 5);
        EXPECT_EQ(f.bits, c.frameBits);
        EXPECT_EQ(f.bottomUp, c.bottomUp);
        EXPECT_EQ(sink.palette, l.palette);
        EXPECT_GE(sink.palette.size(), c.colours);
        ASSERT_EQ(sink.coded.size(), 1u);
        EXPECT_EQ(sink.bits, static_cast<unsigned>(c.o.bits));
        EXPECT_EQ(sink.coding, l.coding);
        EXPECT_EQ(sink.masks, c.o.coding == Coding::BitFields);
        const Bytes& rows = sink.coded[0];
        ASSERT_EQ(rows.size(), l.bitsSize + c.padding);
        // The file's own bytes come first and unchanged; whatever is added may only follow them.
        EXPECT_TRUE(std::equal(rows.begin(), rows.begin() + l.bitsSize, file.begin() + l.bitsOffset));
        // The mark must close the data whatever the file's own bytes end with. The brackets around
        // the last value keep the macro from splitting it at its comma.
        if (c.padding) EXPECT_EQ(Bytes(rows.end() - 2, rows.end()), (Bytes{0, 1}));  // the end-of-picture mark
    }
}

TEST(BmpHeader, TheDecoderTellsEachFaultAndAsksNoRowsOfAFileItCannotUse) {
    Bytes cut = MakeBmp(Pattern(7, 5, kColours), {24});
    cut.pop_back();
    Bytes notBmp = MakeBmp(Pattern(7, 5, kColours), {24});
    notBmp[0] = 'X';
    const Bytes whole = MakeBmp(Pattern(7, 5, kColours), {24});
    // file is a reference, so the named files must outlive the table; the unnamed empty one lives
    // as long as the table that binds it.
    struct Case { const char* what; const Bytes& file; bool hold; DecodeStatus status; std::optional<resources::MessageId> message; std::size_t frames; };
    const Case cases[] = {
        {"empty", Bytes{}, true, DecodeStatus::Decoded, std::nullopt, 0},
        {"not BM", notBmp, true, DecodeStatus::Rejected, resources::MessageId::BitmapNotValid, 0},
        // The size is settled before the missing pixels are told.
        {"one byte short", cut, true, DecodeStatus::Rejected, resources::MessageId::StreamReadError, 1},
        {"too large to hold", whole, false, DecodeStatus::Refused, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        RecordingSink sink(c.hold);
        const DecodeResult r = DecodeBmp(c.file.data(), c.file.size(), sink, {});
        EXPECT_EQ(r.status, c.status) << c.what;
        // The refusal carries no message: it comes from the sink, which returned null, and not
        // from a fault in the file.
        EXPECT_EQ(r.fault.message, c.message) << c.what;
        EXPECT_EQ(sink.frames.size(), c.frames) << c.what;
        EXPECT_TRUE(sink.coded.empty()) << c.what;
    }
}

}  // namespace
