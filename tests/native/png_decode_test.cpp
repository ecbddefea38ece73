// The PNG wrapper: every kind of PNG ImageMagick writes, decoded and compared with ImageMagick's
// own pixels; files written here byte by byte for the kinds it cannot be asked for; damaged files.
#include "../common/TestPictures.h"
#include "core/engine/PictureKinds.h"
#include "core/engine/PngDecode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace engine;
using namespace testpict;
namespace fs = std::filesystem;

// Receives the decoder's output in memory. Begin hands out a buffer that belongs to the sink and
// stays valid until the next Begin, which replaces it; one sink can therefore serve several
// decodes in turn.
class VectorSink : public PictureSink {
public:
    std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        // The frame is stored before the refusal is decided, so a test can read the size of a
        // picture it turned down.
        frame = f;
        ++begun;
        if (refuse) return nullptr;
        stride = static_cast<std::ptrdiff_t>(f.width) * 4;
        // The filler makes bytes that the decoder leaves unwritten stand out in the comparison,
        // where zeros could pass for clear or black pixels.
        pixels.assign(static_cast<size_t>(stride) * f.height, 0xCD);
        return pixels.data();
    }
    DecodedFrame frame;
    Bytes pixels;
    bool refuse = false;
    int begun = 0;
};

Bytes ReadAll(const fs::path& p) {
    // A file that cannot be opened gives an empty result and no error, so callers find out through
    // their own size or kind checks.
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
void WriteAll(const fs::path& p, const Bytes& b) {
    // The temporary stream closes at the end of this statement, so the file is complete before
    // another program is started to read it.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

// R, G, B, A as another decoder gives them, premultiplied and turned to B, G, R, A as ours are.
Bytes Premultiplied(const Bytes& rgba) {
    // Adding 127 before the division rounds to the nearest value: 200 at alpha 128 is (25600 +
    // 127) / 255 = 100. Alpha 255 leaves a colour as it is and alpha 0 clears it. The length must
    // be a multiple of four.
    Bytes out(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        out[i + 0] = static_cast<std::uint8_t>((rgba[i + 2] * a + 127) / 255);
        out[i + 1] = static_cast<std::uint8_t>((rgba[i + 1] * a + 127) / 255);
        out[i + 2] = static_cast<std::uint8_t>((rgba[i + 0] * a + 127) / 255);
        out[i + 3] = static_cast<std::uint8_t>(a);
    }
    return out;
}

// Each test gets a raw 16-bit picture on disk. Convert turns it into a PNG of the wanted kind, and
// Reference reads that PNG back through ImageMagick, so both decoders start from the same file and
// losses in the conversion do not count.
class PngFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("vistrel-png-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // 16-bit samples that differ in their low byte too, with alpha from clear to opaque.
        Bytes raw;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Red grows across and green down, blue jumps from pixel to pixel, and alpha runs
                // along the diagonal. At the last pixel x + y is 60 + 36 = 96, which equals kW +
                // kH - 2, so alpha reaches exactly 65535.
                const unsigned v[4] = {static_cast<unsigned>(x * 65535 / (kW - 1)), static_cast<unsigned>(y * 65535 / (kH - 1)),
                                       static_cast<unsigned>((x * 7919 + y * 104729) % 65536),
                                       static_cast<unsigned>(((x + y) * 65535) / (kW + kH - 2))};
                // The high byte goes first, to match the -endian MSB that Convert passes.
                for (unsigned s : v) raw.insert(raw.end(), {static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s)});
            }
        WriteAll(dir_ / "in.rgba", raw);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // `options` may end with a prefix of the file name (PNG8: and the like).
    fs::path Convert(const std::string& options, const std::string& name) {
        const fs::path out = dir_ / name;
        // A prefix has to touch the file name, so the quote follows the colon directly and the
        // shell joins both into one argument. Other options need a space there.
        const bool prefixed = !options.empty() && options.back() == ':';
        // Raw samples carry no header, so size, byte order and depth must be stated ahead of the
        // input.
        const std::string cmd = "convert -size " + std::to_string(kW) + "x" + std::to_string(kH) + " -endian MSB -depth 16 'rgba:" +
                                (dir_ / "in.rgba").string() + "' " + options + (prefixed ? "'" : " '") + out.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return out;
    }
    // ImageMagick's pixels of the file, read at 16 bits a sample and rounded to the nearest
    // 8-bit value, as ours are.
    Bytes Reference(const fs::path& png) {
        const fs::path out = dir_ / "ref.rgba";
        const std::string cmd = "convert '" + png.string() + "' -endian MSB -depth 16 'rgba:" + out.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const Bytes wide = ReadAll(out);
        Bytes narrow;
        // 257 is 65535 / 255, and adding 128 rounds to nearest: 0x807F is 32895, and 33023 / 257
        // gives 128. Samples are narrowed here before Premultiplied multiplies them; the reverse
        // order could give results that differ by one.
        for (size_t i = 0; i + 1 < wide.size(); i += 2)  // big-endian
            narrow.push_back(static_cast<std::uint8_t>(((wide[i] << 8 | wide[i + 1]) + 128) / 257));
        return narrow;
    }
    // What PNG kind a file is: its IHDR's depth, colour type and interlace method.
    static std::string Kind(const Bytes& b) {
        // The signature takes 8 bytes, the chunk's length and type 8 more, and width and height
        // another 8, which puts the depth at 24. The data must hold at least 29 bytes.
        return "depth " + std::to_string(b[24]) + " type " + std::to_string(b[25]) + " interlace " + std::to_string(b[28]);
    }

    // Neither side is a multiple of 8, so rows of 1, 2 and 4 bit pixels end inside a byte: 61
    // pixels at 1 bit fill seven bytes and five bits.
    static constexpr int kW = 61, kH = 37;
    fs::path dir_;
};

TEST_F(PngFiles, EveryKindDecodesAsImageMagickReadsIt) {
    struct Case { const char* options; const char* kind; bool transparent; };
    const Case cases[] = {
        {"-colorspace Gray -alpha off -define png:bit-depth=1 -define png:color-type=0", "depth 1 type 0 interlace 0", false},
        {"-colorspace Gray -alpha off -define png:bit-depth=2 -define png:color-type=0", "depth 2 type 0 interlace 0", false},
        {"-colorspace Gray -alpha off -define png:bit-depth=4 -define png:color-type=0", "depth 4 type 0 interlace 0", false},
        {"-colorspace Gray -alpha off -define png:bit-depth=8 -define png:color-type=0", "depth 8 type 0 interlace 0", false},
        {"-colorspace Gray -alpha off -define png:bit-depth=16 -define png:color-type=0", "depth 16 type 0 interlace 0", false},
        {"-colorspace Gray -define png:bit-depth=8 -define png:color-type=4", "depth 8 type 4 interlace 0", true},
        {"-colorspace Gray -define png:bit-depth=16 -define png:color-type=4", "depth 16 type 4 interlace 0", true},
        {"-alpha off -colors 200 PNG8:", "depth 8 type 3 interlace 0", false},
        {"-alpha off -colors 12 -define png:bit-depth=4 -define png:color-type=3", "depth 4 type 3 interlace 0", false},
        {"-channel A -threshold 50% +channel -colors 60 PNG8:", "depth 8 type 3 interlace 0", true},  // tRNS
        {"-alpha off PNG24:", "depth 8 type 2 interlace 0", false},
        {"-alpha off PNG48:", "depth 16 type 2 interlace 0", false},
        {"PNG32:", "depth 8 type 6 interlace 0", true},
        {"PNG64:", "depth 16 type 6 interlace 0", true},
        {"-interlace PNG PNG32:", "depth 8 type 6 interlace 1", true},
        {"-interlace PNG PNG64:", "depth 16 type 6 interlace 1", true},
        {"-interlace PNG -colorspace Gray -alpha off -define png:bit-depth=2 -define png:color-type=0", "depth 2 type 0 interlace 1", false},
        {"-interlace PNG -alpha off -colors 9 PNG8:", "depth 8 type 3 interlace 1", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path file = Convert(c.options, "kind" + std::to_string(n++) + ".png");
        const Bytes bytes = ReadAll(file);
        ASSERT_EQ(KindOfContent(bytes.data(), bytes.size(), PictureKind::None), PictureKind::Png);
        // Proves that ImageMagick wrote the kind asked for; otherwise a row could pass while
        // testing some other format.
        ASSERT_EQ(Kind(bytes), c.kind);
        VectorSink sink;
        const DecodeResult r = DecodePng(bytes.data(), bytes.size(), sink);
        ASSERT_EQ(r.status, DecodeStatus::Decoded) << r.fault.reason;
        EXPECT_EQ(r.transparent, c.transparent);
        ASSERT_EQ(sink.frame.width, kW);
        ASSERT_EQ(sink.frame.height, kH);
        const Bytes want = Premultiplied(Reference(file));
        // The loop below indexes both buffers by the length of one, so the sizes must agree first.
        ASSERT_EQ(want.size(), sink.pixels.size());
        // Mismatches are counted because a broken kind could otherwise print up to 61 * 37 * 4 =
        // 9028 failures.
        size_t mismatches = 0;
        for (size_t i = 0; i < want.size(); ++i) mismatches += want[i] != sink.pixels[i];
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST(PngDecode, TransparentColourOfGreyAndRgbFiles) {
    // Written here: ImageMagick is not asked for a tRNS colour. Grey 2 bits, the value 1 clear;
    // RGB 16 bits, one colour clear.
    PngSpec grey{4, 1, 0, 2, {0b00011011}, {}, {0, 1}};
    VectorSink sink;
    Bytes file = MakePng(grey);
    ASSERT_EQ(DecodePng(file.data(), file.size(), sink).status, DecodeStatus::Decoded);
    // The byte 00 01 10 11 holds the values 0 to 3, which scale by 85 to 0, 85, 170 and 255. The
    // second matches the clear value, so its colour becomes 0 along with its alpha.
    EXPECT_EQ(sink.pixels, (Bytes{0, 0, 0, 255, 0, 0, 0, 0, 170, 170, 170, 255, 255, 255, 255, 255}));
    PngSpec rgb{2, 1, 2, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x80, 0x7F, 0x00, 0x80}, {}, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}};
    file = MakePng(rgb);
    const DecodeResult r = DecodePng(file.data(), file.size(), sink);
    ASSERT_EQ(r.status, DecodeStatus::Decoded);
    EXPECT_TRUE(r.transparent);
    // 0xFFFF -> 255, 0x807F -> 128 (0x807F / 257 = 127.9...), 0x0080 -> 0 (128 / 257 = 0.498).
    EXPECT_EQ(sink.pixels, (Bytes{0, 0, 0, 0, 0, 128, 255, 255}));
}

TEST(PngDecode, DamagedFilesAreRejectedWithTheDecodersReason) {
    const Bytes good = MakeRgbaPng(20, 10, 200);
    // The value is XORed into the byte, not stored, so any non-zero v is sure to change it. To
    // turn the depth of 8 into 3, the row below passes 8 ^ 3.
    auto with = [&](size_t at, std::uint8_t v) { Bytes b = good; b[at] ^= v; return b; };
    struct Case { const char* what; Bytes bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"a JPEG's start", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
        {"signature only", Bytes(good.begin(), good.begin() + 8)},
        {"header cut", Bytes(good.begin(), good.begin() + 20)},
        {"pixels cut", Bytes(good.begin(), good.end() - 30)},
        {"header's checksum wrong", with(29, 1)},
        {"width 0", [&] { Bytes b = good; b[16] = b[17] = b[18] = b[19] = 0; return b; }()},
        {"depth 3", with(24, 8 ^ 3)},
        {"compressed data wrong", with(good.size() - 20, 0x55)},
    };
    for (const Case& c : cases) {
        VectorSink sink;
        const DecodeResult r = DecodePng(c.bytes.data(), c.bytes.size(), sink);
        EXPECT_EQ(r.status, DecodeStatus::Rejected) << c.what;
        EXPECT_FALSE(r.fault.reason.empty()) << c.what;
    }
    VectorSink sink;
    // The untouched file decodes, which shows that the rejections above come from the damage and
    // not from the picture they start with.
    EXPECT_EQ(DecodePng(good.data(), good.size(), sink).status, DecodeStatus::Decoded);
    EXPECT_EQ(KindOfContent(good.data(), 7, PictureKind::None), PictureKind::None);
}

// A null from Begin has to end in Refused, which callers can tell apart from the Rejected of a
// damaged file.
TEST(PngDecode, RefusedPictureStopsTheDecodeCleanly) {
    const Bytes file = MakeRgbaPng(300, 200, 255);
    VectorSink sink;
    sink.refuse = true;
    const DecodeResult r = DecodePng(file.data(), file.size(), sink);
    EXPECT_EQ(r.status, DecodeStatus::Refused);
    EXPECT_EQ(sink.frame.width, 300);
    EXPECT_EQ(sink.frame.height, 200);
}

}  // namespace
