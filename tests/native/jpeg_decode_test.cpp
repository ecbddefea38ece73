// The JPEG wrapper against the library's own tools: files made by cjpeg, decoded by djpeg for
// the expected pixels.
#include "../common/TestPictures.h"
#include "core/engine/JpegDecode.h"
#include "core/engine/PixelResize.h"

#include <jerror.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace engine;
using namespace testpict;
namespace fs = std::filesystem;

// Keeps the decoded rows in memory and records how the decoder used it. A test sets refuse or
// cancelAfterRows before the call, then reads frame, begun and rowsAsked after it.
class VectorSink : public PictureSink {
public:
    // The frame is copied and the call counted before the refusal, so a refused decode still
    // leaves the picture's size to check. The stride has no padding: 203 colour pixels make 609
    // bytes. The 0xCD fill makes a row that was never written differ from a black one.
    std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        frame = f;
        ++begun;
        if (refuse) return nullptr;
        stride = static_cast<std::ptrdiff_t>(f.width) * (f.grey ? 1 : 3);
        pixels.assign(static_cast<size_t>(stride) * f.height, 0xCD);
        // The pointer holds until the next Begin, whose assign may move the buffer.
        return pixels.data();
    }
    // At -1 the first test fails and the count stays untouched. At 10 the first ten calls return
    // false and the eleventh true. The method is const, hence the mutable counter.
    bool Cancelled() const noexcept override { return cancelAfterRows >= 0 && ++rowsAsked > cancelAfterRows; }
    DecodedFrame frame;
    std::vector<std::uint8_t> pixels;
    bool refuse = false;
    int begun = 0;
    int cancelAfterRows = -1;
    mutable int rowsAsked = 0;
};

Bytes ReadAll(const fs::path& p) {
    // A file that can't be opened reads as empty, with no error here; the checks of the callers
    // have to notice it.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const Bytes& b) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tool or ReadAll opens it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// A binary PPM (P6) or PGM (P5) as djpeg writes it.
struct Pnm {
    int width = 0, height = 0, channels = 0;
    Bytes data;
};
// Reads the text header from the first 64 bytes, then takes everything after it as raw samples.
Pnm ReadPnm(const fs::path& p) {
    Bytes b = ReadAll(p);
    std::string head(b.begin(), b.begin() + std::min<size_t>(b.size(), 64));
    std::istringstream s(head);
    std::string magic;
    int maxval = 0;
    Pnm out;
    s >> magic >> out.width >> out.height >> maxval;
    out.channels = magic == "P6" ? 3 : 1;
    // Exactly one whitespace byte stands between maxval and the samples. For "P6\n203 117\n255\n"
    // the stream stops at 14 and the data starts at 15. On an empty file tellg gives -1, so the
    // start is 0 and the picture comes out empty, 0 x 0.
    size_t start = static_cast<size_t>(s.tellg()) + 1;
    out.data.assign(b.begin() + start, b.end());
    return out;
}

class JpegFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // files. TearDown removes the whole directory, so nothing passes from one test to the
        // next.
        dir_ = fs::temp_directory_path() / ("vistrel-jpeg-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // A picture with detail in both directions and colour everywhere.
        Bytes ppm;
        const std::string head = "P6\n" + std::to_string(kW) + " " + std::to_string(kH) + "\n255\n";
        ppm.assign(head.begin(), head.end());
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Red grows from left to right and green from top to bottom, so a swapped channel
                // or a shifted row changes the samples. Column 202 gives 202 * 255 / 203 = 253.
                ppm.push_back(static_cast<std::uint8_t>(x * 255 / kW));
                ppm.push_back(static_cast<std::uint8_t>(y * 255 / kH));
                ppm.push_back(static_cast<std::uint8_t>((x * y) % 256));
            }
        WriteAll(dir_ / "in.ppm", ppm);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Encodes in.ppm with the given switches and returns the path. A name used twice in a test is
    // overwritten. The check is an EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    fs::path Cjpeg(const std::string& options, const std::string& name) {
        fs::path out = dir_ / name;
        std::string cmd = "cjpeg " + options + " -outfile '" + out.string() + "' '" + (dir_ / "in.ppm").string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    }
    // Decodes with djpeg at the given number of eighths. Each call writes the same ref.pnm, so the
    // picture is read into memory before the next call replaces it.
    Pnm Djpeg(const fs::path& jpeg, int eighths = 8) {
        fs::path out = dir_ / "ref.pnm";
        std::string cmd = "djpeg -pnm -scale " + std::to_string(eighths) + "/8 -outfile '" + out.string() + "' '" +
                          jpeg.string() + "' 2>/dev/null";
        std::system(cmd.c_str());  // a truncated file gives a warning status
        return ReadPnm(out);
    }
    // Our decode of a file must equal djpeg's, sample for sample.
    void ExpectSameAsDjpeg(const fs::path& jpeg, bool grey, int eighths = 8) {
        Bytes file = ReadAll(jpeg);
        VectorSink sink;
        DecodeResult r = DecodeJpeg(file.data(), file.size(), sink, 0, eighths);
        // The sizes and channels are settled before the loop below, which indexes sink.pixels by
        // the length of the reference.
        ASSERT_EQ(r.status, DecodeStatus::Decoded) << r.fault.code;
        Pnm ref = Djpeg(jpeg, eighths);
        ASSERT_EQ(sink.frame.width, ref.width);
        ASSERT_EQ(sink.frame.height, ref.height);
        ASSERT_EQ(sink.frame.grey, grey);
        ASSERT_EQ(ref.channels, grey ? 1 : 3);
        // One count stands for the whole picture, so a broken decode gives one failure and not up
        // to 203 * 117 = 23751 of them. A single index serves both buffers because neither pads
        // its rows.
        size_t mismatches = 0;
        for (size_t i = 0; i < ref.data.size(); i += ref.channels) {
            if (grey) {
                // djpeg writes the grey sample itself, ours is a palette index, so the reference
                // goes through GreyIndex first.
                mismatches += sink.pixels[i] != GreyIndex(ref.data[i]);
            } else {  // ours is B, G, R
                mismatches += sink.pixels[i] != ref.data[i + 2] || sink.pixels[i + 1] != ref.data[i + 1] ||
                              sink.pixels[i + 2] != ref.data[i];
            }
        }
        EXPECT_EQ(mismatches, 0u);
    }

    static constexpr int kW = 203, kH = 117;  // not a multiple of the block size
    fs::path dir_;
};

TEST_F(JpegFiles, ColourBaselineAndProgressiveDecodeAsTheLibraryDoes) {
    ExpectSameAsDjpeg(Cjpeg("-quality 85", "base.jpg"), false);
    ExpectSameAsDjpeg(Cjpeg("-progressive", "prog.jpg"), false);
    // 1x1 sampling keeps the colour planes at full size, so this file decodes without the
    // upsampling that reduced planes need.
    ExpectSameAsDjpeg(Cjpeg("-sample 1x1 -optimize", "444.jpg"), false);
}

TEST_F(JpegFiles, GreyscaleComesOutAsIndicesOfTheGreyPalette) {
    ExpectSameAsDjpeg(Cjpeg("-grayscale", "grey.jpg"), true);
    ExpectSameAsDjpeg(Cjpeg("-grayscale -progressive", "greyprog.jpg"), true);
}

TEST_F(JpegFiles, TruncatedFileShowsWhatWasDecoded) {
    for (const char* options : {"", "-progressive"}) {
        SCOPED_TRACE(options);
        fs::path full = Cjpeg(options, "full.jpg");
        Bytes b = ReadAll(full);
        // Keeps the first 60 percent, which leaves the headers whole and ends inside the
        // compressed data.
        b.resize(b.size() * 6 / 10);
        WriteAll(dir_ / "cut.jpg", b);
        // The helper demands the status Decoded, so a cut file must count as a picture and its
        // missing part must match what djpeg puts there.
        ExpectSameAsDjpeg(dir_ / "cut.jpg", false);
        // A progressive file spreads the picture over several scans. The cut drops later scans,
        // which refine the top rows as well, so those rows need not equal the whole file's.
        if (*options) continue;
        // Baseline: the top rows, which the data still holds, are those of the whole file.
        VectorSink whole, cut;
        Bytes fb = ReadAll(full);
        DecodeJpeg(fb.data(), fb.size(), whole);
        DecodeJpeg(b.data(), b.size(), cut);
        // Sixteen rows of 203 * 3 bytes, 9744 in all: two rows of 8 x 8 blocks.
        const size_t topRows = static_cast<size_t>(kW) * 3 * 16;
        EXPECT_TRUE(std::equal(cut.pixels.begin(), cut.pixels.begin() + topRows, whole.pixels.begin()));
    }
}

TEST_F(JpegFiles, ReducedScalesDecodeAsTheLibraryDoesAtTheSizeForeseen) {
    const fs::path colour = Cjpeg("-quality 85", "base.jpg"), grey = Cjpeg("-grayscale -progressive", "grey.jpg");
    // Covers each scale from 1/8 to the full size. At 1/8 the 203 x 117 picture becomes 26 x 15,
    // since the library rounds up.
    for (int eighths = 1; eighths <= 8; ++eighths) {
        SCOPED_TRACE(eighths);
        ExpectSameAsDjpeg(colour, false, eighths);
        ExpectSameAsDjpeg(grey, true, eighths);
        Bytes file = ReadAll(colour);
        VectorSink sink;
        DecodeJpeg(file.data(), file.size(), sink, 0, eighths);
        // The size computed without decoding must be the one the decoder hands to Begin, while
        // fullWidth and fullHeight keep the unscaled size at each step.
        EXPECT_EQ(sink.frame.width, JpegScaledLength(kW, eighths));
        EXPECT_EQ(sink.frame.height, JpegScaledLength(kH, eighths));
        EXPECT_EQ(sink.frame.fullWidth, kW);
        EXPECT_EQ(sink.frame.fullHeight, kH);
    }
    int w = 0, h = 0;
    Bytes file = ReadAll(colour);
    ASSERT_TRUE(JpegSize(file.data(), file.size(), w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    Bytes png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // A file that is no JPEG must give false here, not a size.
    EXPECT_FALSE(JpegSize(png.data(), png.size(), w, h));
}

TEST_F(JpegFiles, ACancelledDecodeStopsBetweenRows) {
    Bytes file = ReadAll(Cjpeg("-progressive", "p.jpg"));
    VectorSink sink;
    sink.cancelAfterRows = 10;
    EXPECT_EQ(DecodeJpeg(file.data(), file.size(), sink).status, DecodeStatus::Refused);
    // Ten rows pass and the eleventh question stops the decode. A larger count would mean the
    // decoder went on asking after it was told to stop. A cancel reports the same status as a
    // refusal in Begin.
    EXPECT_EQ(sink.rowsAsked, 11);
}

TEST_F(JpegFiles, RejectedFilesGiveTheLibraryMessageCode) {
    Bytes good = ReadAll(Cjpeg("", "good.jpg"));
    struct Case { const char* what; Bytes bytes; int code; };
    // A file whose first two bytes are not FF D8 fails as having no start marker. One that begins
    // properly but ends before a frame header fails as having no image. The 20 bytes kept of the
    // good file are its start marker and the 18-byte JFIF segment.
    const Case cases[] = {
        {"empty", {}, JERR_INPUT_EMPTY},
        {"PNG signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0}, JERR_NO_SOI},
        {"BMP file", MakeBmp(Pattern(3, 3, {0xFF0000}), {24}), JERR_NO_SOI},
        {"only the start marker", {0xFF, 0xD8}, JERR_NO_IMAGE},
        {"header cut before the frame", Bytes(good.begin(), good.begin() + 20), JERR_NO_IMAGE},
    };
    for (const auto& c : cases) {
        VectorSink sink;
        DecodeResult r = DecodeJpeg(c.bytes.data(), c.bytes.size(), sink);
        EXPECT_EQ(r.status, DecodeStatus::Rejected) << c.what;
        EXPECT_EQ(r.fault.code, c.code) << c.what;
        // These files must fail before the sink is asked for memory.
        EXPECT_EQ(sink.begun, 0) << c.what;
    }
}

TEST_F(JpegFiles, RefusedPictureStopsTheDecodeCleanly) {
    Bytes b = ReadAll(Cjpeg("-progressive", "p.jpg"));
    VectorSink sink;
    sink.refuse = true;
    DecodeResult r = DecodeJpeg(b.data(), b.size(), sink);
    EXPECT_EQ(r.status, DecodeStatus::Refused);
    // The size is known because the header is read before Begin is called; only the pixels are
    // missing.
    EXPECT_EQ(sink.frame.width, kW);
    EXPECT_EQ(sink.frame.height, kH);
}

TEST(JpegDecode, LibraryMemoryBoundRejectsInsteadOfAllocating) {
    // A progressive picture keeps all its coefficients: 1500 x 1500 x 3 x 2 bytes.
    Bytes b = MakeJpeg(Pattern(1500, 1500, {0x102030, 0xF0E0D0}), 3, 75, true);
    VectorSink sink;
    // The bound is 1 MiB against about 13.5 million bytes of coefficients. Past its bound the
    // library turns to a backing store, and the code expected below says that there is none.
    DecodeResult r = DecodeJpeg(b.data(), b.size(), sink, 1u << 20);
    EXPECT_EQ(r.status, DecodeStatus::Rejected);
    EXPECT_EQ(r.fault.code, JERR_NO_BACKING_STORE);
    // The same bytes and the same sink succeed without the small bound, so the rejection came from
    // the bound and not from the file.
    EXPECT_EQ(DecodeJpeg(b.data(), b.size(), sink).status, DecodeStatus::Decoded);
}

TEST(JpegDecode, FourComponentFilesAreConvertedToColour) {
    // Inks stored inverted (libjpeg marks CMYK files with the Adobe marker): 255 is no ink.
    struct Case { std::uint32_t cmyk; std::uint32_t rgb; };
    // Each channel is the stored ink times the stored black over 255. 0xFF0000FF gives 255, 0, 0,
    // which is red; with black at 0x80, white becomes 255 * 128 / 255 = 128, or 0x80.
    const Case cases[] = {
        {0xFF0000FF, 0xFF0000}, {0x00FF00FF, 0x00FF00}, {0x0000FFFF, 0x0000FF},
        {0xFFFFFFFF, 0xFFFFFF}, {0xFFFFFF00, 0x000000}, {0xFFFFFF80, 0x808080},
    };
    for (const auto& c : cases) {
        Bytes b = MakeJpeg(Pattern(16, 16, {c.cmyk}), 4, 100);
        VectorSink sink;
        ASSERT_EQ(DecodeJpeg(b.data(), b.size(), sink).status, DecodeStatus::Decoded);
        ASSERT_FALSE(sink.frame.grey);
        for (int ch = 0; ch < 3; ++ch) {
            int want = (c.rgb >> (8 * ch)) & 0xFF;  // B, G, R in memory order
            // Byte 408 begins the pixel at column 8, row 8. The picture has one colour, so one
            // pixel is enough, and the tolerance of 3 covers the rounding that remains even at
            // quality 100.
            EXPECT_NEAR(sink.pixels[8 * 16 * 3 + 8 * 3 + ch], want, 3) << std::hex << c.cmyk << " channel " << ch;
        }
    }
}

TEST(JpegDecode, GreyPaletteHas236LevelsFromBlackToWhite) {
    EXPECT_EQ(GreyLevel(0), 0);
    EXPECT_EQ(GreyLevel(kGreyLevels - 1), 255);
    // Strictly rising levels mean that no two indices share a grey, which the exact way back in
    // the next loop depends on.
    for (int i = 1; i < kGreyLevels; ++i) EXPECT_LT(GreyLevel(i - 1), GreyLevel(i));
    for (int i = 0; i < kGreyLevels; ++i) EXPECT_EQ(GreyIndex(GreyLevel(i)), i);
    // There are fewer levels than byte values, so some values share an index and may come back one
    // off.
    for (int v = 0; v < 256; ++v) {
        int level = GreyLevel(GreyIndex(static_cast<std::uint8_t>(v)));
        EXPECT_LE(std::abs(level - v), 1) << v;  // the nearest level
    }
}

}  // namespace

namespace {

TEST(JpegScale, TheSmallestScaleThatStillCoversTheDrawnSize) {
    struct Case {
        int w, h, drawW, drawH, eighths;
    } cases[] = {
        {4000, 6000, 683, 1024, 2},   // 24 MP portrait fitted to 1280 x 1024: 1000 x 1500
        {3000, 4000, 768, 1024, 3},   // 12 MP: 750 x 1000 would fall short, 1125 x 1500
        {6000, 8000, 768, 1024, 2},   // 48 MP: 750 x 1000 short by a little, 1500 x 2000
        {8000, 6000, 1280, 960, 2},   // landscape: 1000 x 750 short
        {1600, 1200, 1280, 960, 7},   // 1400 x 1050; 6/8 gives 1200 x 900
        {800, 600, 400, 300, 4},      // exactly half: no step after it
        {203, 117, 26, 15, 1},        // rounded up by the library: 26 x 15
        {203, 117, 27, 15, 2},
        {640, 480, 1280, 960, 8},     // enlarged: decoded whole
        {1283, 100, 1283, 100, 8},    // at its own size
        {1283, 100, 1280, 100, 8},    // the height needs the whole picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " drawn " << c.drawW << "x" << c.drawH);
        const int m = JpegScaleFor(c.w, c.h, c.drawW, c.drawH);
        EXPECT_EQ(m, c.eighths);
        // The drawn size is capped at the source's because the scale ends at 8/8: 640 x 480 drawn
        // at 1280 x 960 has to yield only 640 x 480.
        EXPECT_GE(JpegScaledLength(c.w, m), std::min(c.w, c.drawW));
        EXPECT_GE(JpegScaledLength(c.h, m), std::min(c.h, c.drawH));
    }
}

TEST(ResizePixels, EachPixelTakesTheSourcePixelUnderItsCentre) {
    struct Case {
        int sw, sh, dw, dh, bytes;
    } cases[] = {
        {8, 6, 4, 3, 3}, {1000, 1500, 683, 1024, 3}, {7, 5, 7, 5, 3}, {5, 9, 2, 1, 1}, {1, 1, 3, 2, 3}, {13, 11, 4, 7, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
        // Rows padded to four bytes, as bitmaps keep them; every source pixel says where it is.
        const std::ptrdiff_t ss = (c.sw * c.bytes + 3) / 4 * 4, ds = (c.dw * c.bytes + 3) / 4 * 4;
        // The target starts as 0xCD so that a write into the row padding shows up in the last
        // check.
        std::vector<std::uint8_t> from(static_cast<size_t>(ss * c.sh)), to(static_cast<size_t>(ds * c.dh), 0xCD);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                for (int k = 0; k < c.bytes; ++k)
                    from[static_cast<size_t>(y * ss + x * c.bytes + k)] = static_cast<std::uint8_t>(k == 0 ? x : k == 1 ? y : x ^ y);
        ResizePixels({from.data(), ss, c.sw, c.sh}, {to.data(), ds, c.dw, c.dh}, c.bytes);
        int wrong = 0;
        for (int y = 0; y < c.dh; ++y) {
            // The centre of target row y is (y + 0.5) * sh / dh, doubled to stay in whole numbers.
            // Six rows to three take rows 1, 3 and 5. The 64-bit factor keeps the product from
            // overflowing.
            const int sy = static_cast<int>((2LL * y + 1) * c.sh / (2LL * c.dh));
            for (int x = 0; x < c.dw; ++x) {
                const int sx = static_cast<int>((2LL * x + 1) * c.sw / (2LL * c.dw));
                for (int k = 0; k < c.bytes; ++k)
                    wrong += to[static_cast<size_t>(y * ds + x * c.bytes + k)] != from[static_cast<size_t>(sy * ss + sx * c.bytes + k)];
            }
            for (std::ptrdiff_t pad = c.dw * c.bytes; pad < ds; ++pad) wrong += to[static_cast<size_t>(y * ds + pad)] != 0xCD;
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
