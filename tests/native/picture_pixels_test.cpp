// Photos upright, smooth scaling and transparency: the Exif orientation reader, the turning of
// pixels, the scaler and the blend, checked on pictures whose right answer is known, and against
// ImageMagick where another program's view is the measure.
#include "../common/TestPictures.h"
#include "core/engine/ExifOrientation.h"
#include "core/engine/JpegDecode.h"
#include "core/engine/Pixels.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace engine;
using namespace testpict;
namespace fs = std::filesystem;

// Colours B, G, R, A rows without padding.
struct Image {
    int width = 0, height = 0;
    Bytes bgra;
    std::uint8_t* Row(int y) { return bgra.data() + static_cast<size_t>(y) * width * 4; }
    const std::uint8_t* At(int x, int y) const { return bgra.data() + (static_cast<size_t>(y) * width + x) * 4; }
    std::uint32_t Rgb(int x, int y) const {
        const std::uint8_t* p = At(x, y);
        return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    }
};

Image FromGrid(const Grid& g) {
    Image im{g.width, g.height, {}};
    for (std::uint32_t v : g.pixels) im.bgra.insert(im.bgra.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16), 255});
    return im;
}

Corners CornersOf(const Image& im) {
    const int r = im.width - 2, b = im.height - 2;
    return {NearestCorner(im.Rgb(1, 1)), NearestCorner(im.Rgb(r, 1)), NearestCorner(im.Rgb(1, b)), NearestCorner(im.Rgb(r, b))};
}

Image Orient(const Image& in, int orientation) {
    const PixelSize s = OrientedSize(in.width, in.height, orientation);
    Image out{s.width, s.height, Bytes(in.bgra.size())};
    OrientPixels(in.bgra.data(), in.width, in.height, in.width * 4, 4, orientation, out.bgra.data(), s.width * 4);
    return out;
}

TEST(ExifOrientation, EveryTagInEitherByteOrderIsFound) {
    for (bool big : {false, true})
        for (int tag = 1; tag <= 8; ++tag)
            for (int before : {0, 3}) {
                const Bytes b = ExifSegment(tag, big, before);
                EXPECT_EQ(ExifOrientation(b.data(), b.size()), tag) << big << " " << tag << " " << before;
            }
}

TEST(ExifOrientation, MissingOrDamagedTagMeansAsStored) {
    const Bytes good = ExifSegment(6, false);
    struct Case { const char* what; Bytes bytes; };
    auto with = [&](size_t at, std::uint8_t v) { Bytes b = good; b[at] = v; return b; };
    // Offsets in the segment: "Exif\0\0" 0-5, TIFF header 6-13, count 14-15, first entry 16.
    const size_t entry = 16 + 2 * 12;  // the orientation's entry
    const Case cases[] = {
        {"nothing", {}},
        {"not Exif", with(0, 'e')},
        {"unknown byte order", with(6, 'X')},
        {"mixed byte order", with(7, 'M')},
        {"not TIFF", with(8, 43)},
        {"directory past the end", with(10, 0xF0)},
        {"value 0", with(entry + 8, 0)},
        {"value 9", with(entry + 8, 9)},
        {"type LONG", with(entry + 2, 4)},
        {"two values", with(entry + 4, 2)},
        {"no tag, entries counted past the end", [&] { Bytes b = with(14, 0xFF); b[entry] = 0x13; return b; }()},
        {"tag elsewhere", with(entry, 0x13)},
    };
    for (const Case& c : cases) EXPECT_EQ(ExifOrientation(c.bytes.data(), c.bytes.size()), 1) << c.what;
    // Each shorter piece of a good segment, in a buffer of exactly its length: the tag is found
    // only once its entry is whole, and nothing past the piece is read.
    for (size_t n = 0; n <= good.size(); ++n) {
        const Bytes piece(good.begin(), good.begin() + n);
        const int found = ExifOrientation(piece.data(), piece.size());
        // Entries before the orientation's are read first; a cut one ends the search.
        EXPECT_EQ(found, n >= entry + 10 ? 6 : 1) << n;
    }
}

TEST(ExifOrientation, JpegDecoderReportsTheTagOfItsExifSegment) {
    const Grid g = FourCorners(32, 16);
    for (int tag = 1; tag <= 8; ++tag) {
        const Bytes jpeg = MakeJpeg(g, 3, 90, tag % 2 == 0, ExifSegment(tag, tag > 4));
        struct Sink : PictureSink {
            std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t&) noexcept override {
                frame = f;
                return nullptr;
            }
            DecodedFrame frame;
        } sink;
        DecodeJpeg(jpeg.data(), jpeg.size(), sink);
        EXPECT_EQ(sink.frame.orientation, tag);
        EXPECT_EQ(sink.frame.width, 32);  // the rows come as stored
    }
    const Bytes plain = MakeJpeg(g, 3);
    struct Sink : PictureSink {
        std::uint8_t* Begin(const DecodedFrame& f, std::ptrdiff_t&) noexcept override {
            orientation = f.orientation;
            return nullptr;
        }
        int orientation = 0;
    } sink;
    DecodeJpeg(plain.data(), plain.size(), sink);
    EXPECT_EQ(sink.orientation, 1);
}

TEST(OrientPixels, EachCornerLandsWhereTheCameraMeantIt) {
    // Wider than high, so turning shows in the size as well.
    const Image stored = FromGrid(FourCorners(8, 4));
    for (int tag = 1; tag <= 8; ++tag) {
        const Image turned = Orient(stored, tag);
        EXPECT_EQ(turned.width, tag >= 5 ? 4 : 8) << tag;
        EXPECT_EQ(turned.height, tag >= 5 ? 8 : 4) << tag;
        EXPECT_EQ(CornersOf(turned), kTurned[tag]) << tag;
    }
    // Three and one bytes a pixel take the same walk.
    const Bytes bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 x 2
    Bytes out(12);
    OrientPixels(bgr.data(), 2, 2, 6, 3, 6, out.data(), 6);
    EXPECT_EQ(out, (Bytes{7, 8, 9, 1, 2, 3, 10, 11, 12, 4, 5, 6}));
    const Bytes grey = {1, 2, 3, 4, 5, 6};  // 3 x 2
    Bytes g8(6);
    OrientPixels(grey.data(), 3, 2, 3, 1, 8, g8.data(), 2);
    EXPECT_EQ(g8, (Bytes{3, 6, 2, 5, 1, 4}));
}

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vistrel-pixels-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    static void Write(const fs::path& p, const Bytes& b) {
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
    }
    static Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // ImageMagick's pixels of a file, as 8-bit R, G, B, A; the command's arguments go between.
    Bytes Magick(const fs::path& file, const std::string& options = "") {
        const fs::path out = dir_ / "magick.rgba";
        const std::string cmd = "convert '" + file.string() + "' " + options + " -depth 8 'rgba:" + out.string() + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Read(out);
    }
    fs::path dir_;
};

TEST_F(Files, TurnedPhotosMatchImageMagicksAutoOrient) {
    const Grid g = FourCorners(48, 32);
    for (int tag = 1; tag <= 8; ++tag) {
        const fs::path file = dir_ / ("t" + std::to_string(tag) + ".jpg");
        Write(file, MakeJpeg(g, 3, 95, false, ExifSegment(tag, tag % 2 == 1)));
        const Bytes rgba = Magick(file, "-auto-orient");
        const PixelSize s = OrientedSize(48, 32, tag);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(s.width) * s.height * 4) << tag;
        Image theirs{s.width, s.height, rgba};
        for (size_t i = 0; i < theirs.bgra.size(); i += 4) std::swap(theirs.bgra[i], theirs.bgra[i + 2]);
        EXPECT_EQ(CornersOf(theirs), kTurned[tag]) << tag;
    }
}

TEST(ScaleSmooth, KeepsWhatNeedsNoChange) {
    std::mt19937 random(5);
    Image in{13, 7, Bytes(13 * 7 * 4)};
    for (size_t i = 0; i < in.bgra.size(); i += 4) {
        const std::uint8_t a = random() & 0xFF;
        for (int c = 0; c < 3; ++c) in.bgra[i + c] = static_cast<std::uint8_t>(random() % (a + 1u));
        in.bgra[i + 3] = a;
    }
    // The same size is a copy.
    Bytes same(in.bgra.size());
    ScaleSmooth(in.bgra.data(), 13, 7, 13 * 4, same.data(), 13, 7, 13 * 4);
    EXPECT_EQ(same, in.bgra);
    // One colour stays that colour, whichever way each direction goes.
    const Image flat = FromGrid(Pattern(9, 11, {0x3C7A11}));
    for (auto [w, h] : {std::pair{3, 4}, {20, 30}, {4, 40}, {31, 2}, {1, 1}}) {
        Bytes out(static_cast<size_t>(w) * h * 4);
        ScaleSmooth(flat.bgra.data(), 9, 11, 9 * 4, out.data(), w, h, w * 4);
        for (size_t i = 0; i < out.size(); i += 4)
            ASSERT_EQ((Bytes{out[i], out[i + 1], out[i + 2], out[i + 3]}), (Bytes{0x11, 0x7A, 0x3C, 255})) << w << "x" << h;
    }
    // Enlarged, the colours never pass their alpha, however sharp the edges.
    Bytes big(13 * 5 * 7 * 3 * 4);
    ScaleSmooth(in.bgra.data(), 13, 7, 13 * 4, big.data(), 65, 21, 65 * 4);
    for (size_t i = 0; i < big.size(); i += 4)
        for (int c = 0; c < 3; ++c) ASSERT_LE(big[i + c], big[i + 3]) << i;
}

TEST(ScaleSmooth, ReducingAveragesTheAreaEachPixelCovers) {
    std::mt19937 random(9);
    Image in{12, 8, Bytes(12 * 8 * 4)};
    for (auto& v : in.bgra) v = random() & 0xFF;
    for (size_t i = 3; i < in.bgra.size(); i += 4) in.bgra[i] = 255;
    // A third the size: each new pixel is the mean of a 3 x 2 block... of 3 x 4 here.
    Bytes out(4 * 2 * 4);
    ScaleSmooth(in.bgra.data(), 12, 8, 12 * 4, out.data(), 4, 2, 4 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 3; ++i) sum += in.At(3 * x + i, 4 * y + j)[c];
                EXPECT_NEAR(out[(y * 4 + x) * 4 + c], sum / 12.0, 0.5 + 1e-3) << x << "," << y;
            }
    // Two pixels into one and a half: the middle one takes half of each.
    const Image pair = FromGrid(Grid{3, 1, {0x000000, 0xC8C8C8, 0x646464}});
    Bytes two(2 * 4);
    ScaleSmooth(pair.bgra.data(), 3, 1, 12, two.data(), 2, 1, 8);
    EXPECT_EQ(two[0], 67);   // (0 + 200 / 2) / 1.5
    EXPECT_EQ(two[4], 133);  // (200 / 2 + 100) / 1.5
}

TEST(ScaleSmooth, EnlargingInterpolatesBetweenPixels) {
    // Three times the size: the new pixel at each old pixel's centre is that pixel; between two
    // pixels of a smooth ramp the values lie on the ramp.
    Grid ramp{8, 1, {}};
    for (int x = 0; x < 8; ++x) ramp.pixels.push_back(0x010101u * static_cast<std::uint32_t>(20 + 30 * x));
    const Image in = FromGrid(ramp);
    Bytes out(24 * 3 * 4);
    ScaleSmooth(in.bgra.data(), 8, 1, 32, out.data(), 24, 3, 96);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out[4 * (3 * x + 1)], 20 + 30 * x) << x;
    for (int x = 4; x < 20; ++x) EXPECT_NEAR(out[4 * x], 20 + 30 * ((x + 0.5) / 3 - 0.5), 1.0) << x;
    // Every row alike: one row in, three the same out.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 96, out.begin() + 96));
}

TEST(BlendOver, EachPixelIsTheBlendOfTheTwo) {
    struct Case { std::uint8_t s, a, d, want; };
    const Case cases[] = {
        {0, 0, 77, 77},       // fully transparent: what lay beneath
        {200, 255, 77, 200},  // opaque: the picture
        {64, 128, 200, 64 + 100},   // 200 * 127 / 255 = 99.6
        {0, 128, 255, 127},   // black half over white
        {128, 128, 0, 128},   // white half over black
        {10, 20, 255, 245},   // 10 + 255 * 235 / 255
    };
    for (const Case& c : cases) {
        const Bytes src = {c.s, c.s, c.s, c.a};
        Bytes dst = {c.d, c.d, c.d, 9};
        BlendOver(src.data(), 4, dst.data(), 4, 1, 1);
        EXPECT_EQ(dst, (Bytes{c.want, c.want, c.want, 9})) << int(c.s) << " " << int(c.a) << " " << int(c.d);
    }
    EXPECT_FALSE(HasTransparency(Bytes{1, 2, 3, 255, 4, 5, 6, 255}.data(), 8, 2, 1));
    EXPECT_TRUE(HasTransparency(Bytes{1, 2, 3, 255, 4, 5, 6, 254}.data(), 8, 2, 1));
}

TEST(FadeOver, EachColourGoesTheOpacitysShareOfTheWay) {
    struct Case { std::uint8_t frame, beneath; int opacity; std::uint8_t want; };
    const Case cases[] = {
        {255, 0, 100, 255},  // opaque: the frame
        {255, 0, 50, 128},   // half: 127.5 rounds up
        {0, 255, 50, 128},
        {200, 100, 50, 150},
        {255, 0, 10, 26},    // 25.5 rounds up
        {0, 255, 10, 230},   // 229.5 rounds up
        {77, 77, 35, 77},    // where the frame drew nothing, the screen stays exactly as it was
        {0, 0, 10, 0},
        {255, 255, 10, 255},
    };
    for (const Case& c : cases) {
        const Bytes beneath = {c.beneath, c.beneath, c.beneath, 3};
        Bytes frame = {c.frame, c.frame, c.frame, 9};
        FadeOver(beneath.data(), 4, frame.data(), 4, 1, 1, c.opacity);
        EXPECT_EQ(frame, (Bytes{c.want, c.want, c.want, 9})) << int(c.frame) << " over " << int(c.beneath) << " at "
                                                             << c.opacity << " %";
    }
    // Each colour on its own, through rows that are wider than the pixels.
    const Bytes under = {0, 100, 255, 0, 0xEE, 10, 20, 30, 40, 0xEE};
    Bytes over = {255, 100, 0, 1, 0xEE, 50, 60, 70, 80, 0xEE};
    FadeOver(under.data(), 5, over.data(), 5, 1, 2, 50);
    EXPECT_EQ(over, (Bytes{128, 100, 128, 1, 0xEE, 30, 40, 50, 80, 0xEE}));
}

TEST(FadeOver, ATransparentPictureFadesAsItsAlphaTimesTheOpacity) {
    // A PNG's own alpha and the frame's opacity together: white at alpha 128 over black, then
    // faded to 50 %, is white at about a quarter.
    const Bytes white = {128, 128, 128, 128};  // premultiplied
    const Bytes black = {0, 0, 0, 255};
    Bytes mixed = black;
    BlendOver(white.data(), 4, mixed.data(), 4, 1, 1);
    FadeOver(black.data(), 4, mixed.data(), 4, 1, 1, 50);
    EXPECT_EQ(mixed[0], 64);
}

}  // namespace
