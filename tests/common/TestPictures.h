// Picture files made by the tests themselves: BMP files in every depth and coding, and JPEG
// files made with libjpeg. Portable: used by the native and by the Windows tests.
#pragma once
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace testpict {

using Bytes = std::vector<std::uint8_t>;

// A picture as the tests think of it: rows from the top, colours 0x00RRGGBB.
struct Grid {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A w x h grid of colours taken in turn from a set, changing along both axes.
inline Grid Pattern(int w, int h, const std::vector<std::uint32_t>& colours) {
    Grid g{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g.pixels.push_back(colours[(x + 2 * y + x * y) % colours.size()]);
    return g;
}

inline void Put16(Bytes& b, unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
inline void Put32(Bytes& b, std::uint32_t v) { Put16(b, v & 0xFFFF); Put16(b, v >> 16); }
inline void Set32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

enum class Coding { Rgb, Rle8, Rle4, BitFields };

struct BmpOptions {
    int bits = 24;
    Coding coding = Coding::Rgb;
    bool os2 = false;     // the 12-byte OS/2 info header
    bool topDown = false;
    int infoSize = 40;    // 40, or larger (the masks then sit inside the header)
};

inline std::uint32_t MaskedColour(std::uint32_t rgb, const std::uint32_t masks[3]) {
    std::uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        std::uint32_t v = (rgb >> (16 - 8 * c)) & 0xFF;
        std::uint32_t m = masks[c];
        int shift = 0, width = 0;
        while (m && !(m & 1)) { m >>= 1; ++shift; }
        while (m & 1) { m >>= 1; ++width; }
        out |= ((v >> (8 - width)) << shift);
    }
    return out;
}

// Indices of a row for palette depths.
inline std::vector<int> RowIndices(const Grid& g, int y, const std::vector<std::uint32_t>& pal) {
    std::vector<int> idx;
    for (int x = 0; x < g.width; ++x) {
        int i = 0;
        while (pal[i] != g.At(x, y)) ++i;
        idx.push_back(i);
    }
    return idx;
}

inline void RleRow(Bytes& out, const std::vector<int>& idx, bool four) {
    size_t x = 0;
    // An absolute block first (at least three pixels), then encoded runs.
    if (idx.size() >= 3) {
        size_t n = std::min<size_t>(idx.size(), 5);
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(n));
        size_t start = out.size();
        if (four) {
            for (size_t i = 0; i < n; i += 2)
                out.push_back(static_cast<std::uint8_t>(idx[i] << 4 | (i + 1 < n ? idx[i + 1] : 0)));
        } else {
            for (size_t i = 0; i < n; ++i) out.push_back(static_cast<std::uint8_t>(idx[i]));
        }
        if ((out.size() - start) % 2) out.push_back(0);
        x = n;
    }
    while (x < idx.size()) {
        size_t n = 1;
        if (four) {
            // A run alternates two indices: take pixels that follow the a-b-a-b pattern.
            while (x + n < idx.size() && n < 255 && idx[x + n] == idx[x + (n % 2)]) ++n;
            int second = n > 1 ? idx[x + 1] : 0;
            out.push_back(static_cast<std::uint8_t>(n));
            out.push_back(static_cast<std::uint8_t>(idx[x] << 4 | second));
        } else {
            while (x + n < idx.size() && n < 255 && idx[x + n] == idx[x]) ++n;
            out.push_back(static_cast<std::uint8_t>(n));
            out.push_back(static_cast<std::uint8_t>(idx[x]));
        }
        x += n;
    }
    out.push_back(0);
    out.push_back(0);  // end of line
}

// Writes g as a BMP file. Palette depths take the colours in order of first appearance.
inline Bytes MakeBmp(const Grid& g, const BmpOptions& o) {
    std::vector<std::uint32_t> pal;
    if (o.bits <= 8) {
        for (auto c : g.pixels)
            if (std::find(pal.begin(), pal.end(), c) == pal.end()) pal.push_back(c);
        while (pal.size() < (1u << o.bits)) pal.push_back(0x808080 + pal.size());
    }
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (o.coding == Coding::BitFields) {
        if (o.bits == 16) { masks[0] = 0xF800; masks[1] = 0x07E0; masks[2] = 0x001F; }
        else { masks[0] = 0x0000FF00; masks[1] = 0x00FF0000; masks[2] = 0xFF000000; }
    } else if (o.bits == 32) {
        masks[0] = 0xFF0000; masks[1] = 0xFF00; masks[2] = 0xFF;
    }
    Bytes pixels;
    const size_t row = (static_cast<size_t>(g.width) * o.bits + 31) / 32 * 4;
    for (int r = 0; r < g.height; ++r) {
        int y = o.topDown ? r : g.height - 1 - r;
        if (o.coding == Coding::Rle8 || o.coding == Coding::Rle4) {
            RleRow(pixels, RowIndices(g, y, pal), o.coding == Coding::Rle4);
            continue;
        }
        Bytes line(row, 0);
        for (int x = 0; x < g.width; ++x) {
            std::uint32_t c = g.At(x, y);
            if (o.bits <= 8) {
                int i = 0;
                while (pal[i] != c) ++i;
                int bitPos = x * o.bits;
                line[bitPos / 8] |= static_cast<std::uint8_t>(i << (8 - o.bits - bitPos % 8));
            } else if (o.bits == 24) {
                line[3 * x] = c & 0xFF; line[3 * x + 1] = (c >> 8) & 0xFF; line[3 * x + 2] = c >> 16;
            } else {
                std::uint32_t v = MaskedColour(c, masks);
                for (int k = 0; k < o.bits / 8; ++k) line[x * o.bits / 8 + k] = (v >> (8 * k)) & 0xFF;
            }
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    if (o.coding == Coding::Rle8 || o.coding == Coding::Rle4) { pixels.push_back(0); pixels.push_back(1); }

    Bytes b{'B', 'M'};
    Put32(b, 0);  // file size, below
    Put32(b, 0);
    Put32(b, 0);  // offset of the pixels, below
    if (o.os2) {
        Put32(b, 12); Put16(b, g.width); Put16(b, g.height); Put16(b, 1); Put16(b, o.bits);
        for (auto c : pal) { b.push_back(c & 0xFF); b.push_back((c >> 8) & 0xFF); b.push_back(c >> 16); }
    } else {
        const std::uint32_t coding = o.coding == Coding::Rgb ? 0 : o.coding == Coding::Rle8 ? 1
                                   : o.coding == Coding::Rle4 ? 2 : 3;
        size_t start = b.size();
        Put32(b, o.infoSize); Put32(b, g.width); Put32(b, o.topDown ? -g.height : g.height);
        Put16(b, 1); Put16(b, o.bits); Put32(b, coding);
        Put32(b, static_cast<std::uint32_t>(pixels.size())); Put32(b, 2835); Put32(b, 2835);
        Put32(b, static_cast<std::uint32_t>(pal.size())); Put32(b, 0);
        if (o.infoSize > 40) {
            for (int i = 0; i < 3; ++i) Put32(b, o.coding == Coding::BitFields ? masks[i] : 0);
            while (b.size() < start + o.infoSize) b.push_back(0);
        } else if (o.coding == Coding::BitFields) {
            for (int i = 0; i < 3; ++i) Put32(b, masks[i]);
        }
        for (auto c : pal) Put32(b, c);
    }
    Set32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), pixels.begin(), pixels.end());
    Set32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// A JPEG made with libjpeg: components 3 (RGB given as 0xRRGGBB), 1 (grey: the low byte) or
// 4 (CMYK bytes packed as 0xCCMMYYKK, stored as given).
// An APP1 segment's data holding an Exif orientation: the TIFF header in either byte order, a
// first directory of `before` other entries, the orientation entry (type SHORT, count 1), then
// an entry after it.
inline Bytes ExifSegment(int orientation, bool bigEndian, int before = 2) {
    Bytes b = {'E', 'x', 'i', 'f', 0, 0};
    auto u16 = [&](unsigned v) {
        if (bigEndian) { b.push_back((v >> 8) & 0xFF); b.push_back(v & 0xFF); }
        else { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); }
    };
    auto u32 = [&](std::uint32_t v) {
        if (bigEndian) { u16(v >> 16); u16(v & 0xFFFF); }
        else { u16(v & 0xFFFF); u16(v >> 16); }
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    u16(42);
    u32(8);
    u16(static_cast<unsigned>(before + 2));
    for (int i = 0; i < before; ++i) {  // ImageWidth, ImageLength...: LONG values
        u16(0x0100 + i); u16(4); u32(1); u32(640);
    }
    u16(0x0112); u16(3); u32(1); u16(static_cast<unsigned>(orientation)); u16(0);
    u16(0x011A); u16(5); u32(1); u32(0);  // XResolution: its value lies elsewhere
    u32(0);  // no next directory
    return b;
}

inline Bytes MakeJpeg(const Grid& g, int components, int quality = 90, bool progressive = false,
                      const Bytes& app1 = {}) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = g.width;
    c.image_height = g.height;
    c.input_components = components;
    c.in_color_space = components == 3 ? JCS_RGB : components == 1 ? JCS_GRAYSCALE : JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    if (!app1.empty()) jpeg_write_marker(&c, JPEG_APP0 + 1, app1.data(), static_cast<unsigned>(app1.size()));
    std::vector<std::uint8_t> line(static_cast<size_t>(g.width) * components);
    while (c.next_scanline < c.image_height) {
        int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < g.width; ++x) {
            std::uint32_t v = g.At(x, y);
            if (components == 3) {
                line[3 * x] = v >> 16; line[3 * x + 1] = (v >> 8) & 0xFF; line[3 * x + 2] = v & 0xFF;
            } else if (components == 1) {
                line[x] = v & 0xFF;
            } else {
                for (int k = 0; k < 4; ++k) line[4 * x + k] = (v >> (24 - 8 * k)) & 0xFF;
            }
        }
        JSAMPROW rowPtr = line.data();
        jpeg_write_scanlines(&c, &rowPtr, 1);
    }
    jpeg_finish_compress(&c);
    Bytes result(out, out + outSize);
    jpeg_destroy_compress(&c);
    free(out);
    return result;
}

// The four corner colours of FourCorners, as 0x00RRGGBB.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// A picture in four quarters of solid colour: red top left, green top right, blue bottom left,
// yellow bottom right; where each corner lands shows how it was turned.
inline Grid FourCorners(int w, int h) {
    Grid g{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool right = x >= w / 2, bottom = y >= h / 2;
            g.pixels.push_back(bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed));
        }
    return g;
}

// Where FourCorners' colours are seen once turned as each Exif orientation says: top left, top
// right, bottom left, bottom right.
struct Corners {
    std::uint32_t tl, tr, bl, br;
    bool operator==(const Corners&) const = default;
};
inline constexpr Corners kTurned[9] = {
    {},
    {kRed, kGreen, kBlue, kYellow},   // 1 as stored
    {kGreen, kRed, kYellow, kBlue},   // 2 mirrored left to right
    {kYellow, kBlue, kGreen, kRed},   // 3 half round
    {kBlue, kYellow, kRed, kGreen},   // 4 mirrored top to bottom
    {kRed, kBlue, kGreen, kYellow},   // 5 across the main diagonal
    {kBlue, kRed, kYellow, kGreen},   // 6 turned clockwise
    {kYellow, kGreen, kBlue, kRed},   // 7 across the other diagonal
    {kGreen, kYellow, kRed, kBlue},   // 8 turned anticlockwise
};

// The nearest of the four corner colours, so that JPEG's and scaling's small errors do not matter.
inline std::uint32_t NearestCorner(std::uint32_t rgb) {
    std::uint32_t best = 0;
    int bestD = 1 << 30;
    for (std::uint32_t c : {kRed, kGreen, kBlue, kYellow}) {
        int d = 0;
        for (int s = 0; s < 24; s += 8) d += std::abs(static_cast<int>((rgb >> s) & 0xFF) - static_cast<int>((c >> s) & 0xFF));
        if (d < bestD) bestD = d, best = c;
    }
    return best;
}

// A PNG file written here, independently of the decoder: IHDR, PLTE and tRNS when given, the
// rows (each led by its filter byte 0) in one zlib stream, IEND. `rows` holds the packed
// samples as the colour type and depth lay them out, 16-bit ones big-endian.
struct PngSpec {
    int width = 1, height = 1;
    int colourType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth = 8;
    Bytes rows;          // height rows without filter bytes
    Bytes palette;       // R, G, B per entry
    Bytes transparency;  // the tRNS chunk's data
};

inline void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    auto be32 = [&](std::uint32_t v) { for (int i = 3; i >= 0; --i) out.push_back((v >> (8 * i)) & 0xFF); };
    be32(static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    be32(static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

inline Bytes MakePng(const PngSpec& p) {
    static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
    const size_t rowBytes = (static_cast<size_t>(p.width) * channels[p.colourType] * p.depth + 7) / 8;
    Bytes raw;
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), p.rows.begin() + y * rowBytes, p.rows.begin() + (y + 1) * rowBytes);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    for (std::uint32_t v : {static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height)})
        for (int i = 3; i >= 0; --i) ihdr.push_back((v >> (8 * i)) & 0xFF);
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(p.depth), static_cast<std::uint8_t>(p.colourType), 0, 0, 0});
    PngChunk(out, "IHDR", ihdr);
    if (!p.palette.empty()) PngChunk(out, "PLTE", p.palette);
    if (!p.transparency.empty()) PngChunk(out, "tRNS", p.transparency);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return out;
}

// A w x h RGBA PNG of one alpha over colours that change along both directions.
inline Bytes MakeRgbaPng(int w, int h, std::uint8_t alpha) {
    PngSpec p{w, h, 6, 8, {}, {}, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.rows.insert(p.rows.end(), {static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1)),
                                         static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1)),
                                         static_cast<std::uint8_t>(200 - (x * y) % 100), alpha});
    return MakePng(p);
}

// A w x h RGBA PNG whose pixel at (x, y) is rgba(x, y) (R, G, B, A), and in `premultiplied` its
// pixels as B, G, R, A with the colours premultiplied by alpha, as the blend takes them.
inline Bytes MakeAlphaPng(int w, int h, const std::function<std::array<std::uint8_t, 4>(int, int)>& rgba,
                          std::vector<std::uint8_t>& premultiplied) {
    PngSpec p{w, h, 6, 8, {}, {}, {}};
    premultiplied.clear();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto [r, g, b, a] = rgba(x, y);
            p.rows.insert(p.rows.end(), {r, g, b, a});
            for (std::uint8_t c : {b, g, r}) premultiplied.push_back(static_cast<std::uint8_t>((c * a + 127) / 255));
            premultiplied.push_back(a);
        }
    return MakePng(p);
}

}  // namespace testpict
