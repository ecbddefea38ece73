// How close our scaling comes to a reference scaler, ImageMagick's -resize (its default filter:
// Lanczos when reducing, Mitchell when enlarging), on pictures with fine detail: a zone plate,
// small text, a photograph-like picture. For each, the error of the plain stretch (nearest pixel)
// and of the smooth scaler against the reference, as RMSE (0-255) and PSNR; then the smooth
// scaler's time for a 24-megapixel picture fitted to 1920 x 1080. Nothing is asserted.
//   scale_bench [FOLDER]   (the pictures are made there; build/ by default)
#include "core/engine/Pixels.h"

#include "../MedianTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgra;
};

bool Run(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// A picture file's pixels through ImageMagick, as B, G, R, A.
Image Read(const std::string& file, int w, int h) {
    const std::string raw = file + ".rgba";
    if (!Run("convert '" + file + "' -depth 8 'rgba:" + raw + "'")) return {};
    std::ifstream in(raw, std::ios::binary);
    Image im{w, h, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
    if (im.bgra.size() != static_cast<std::size_t>(w) * h * 4) return {};
    for (std::size_t i = 0; i < im.bgra.size(); i += 4) std::swap(im.bgra[i], im.bgra[i + 2]);
    return im;
}

// Root mean square error over the colours.
double Rmse(const Image& a, const Image& b) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < a.bgra.size(); ++i) {
        if (i % 4 == 3) continue;
        const double d = static_cast<double>(a.bgra[i]) - b.bgra[i];
        sum += d * d;
        ++n;
    }
    return std::sqrt(sum / static_cast<double>(n));
}

double Psnr(double rmse) { return rmse > 0 ? 20 * std::log10(255.0 / rmse) : 99.0; }

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "build";
    const std::string zone = dir + "/scale-zone.png", text = dir + "/scale-text.png", photo = dir + "/scale-photo.png";
    // A zone plate: rings whose frequency rises from the centre to the corners.
    if (!Run("convert -size 1024x1024 xc: -fx '0.5+0.5*cos(((i-512)^2+(j-512)^2)*0.0025)' -colorspace sRGB '" + zone + "'") ||
        !Run("convert -size 1200x400 xc:white -font Liberation-Sans -pointsize 11 -fill black -annotate +8+14 "
             "\"$(for i in $(seq 1 26); do echo \"Line $i: the quick brown fox jumps over the lazy dog, 0123456789 ÄÖÜ ЖЩЯ\"; done)\" '" +
             text + "'") ||
        !Run("convert -size 2400x1600 plasma:fractal -seed 11 -blur 0x0.6 \\( +clone -seed 12 +noise Gaussian -modulate 100,0 \\) "
             "-compose overlay -composite '" + photo + "'")) {
        std::fprintf(stderr, "ImageMagick could not make the pictures\n");
        return 1;
    }
    struct Case { const char* name; std::string file; int sw, sh, dw, dh; };
    const Case cases[] = {
        {"zone plate, reduced 1024 -> 384", zone, 1024, 1024, 384, 384},
        {"zone plate, enlarged 1024 -> 1600", zone, 1024, 1024, 1600, 1600},
        {"small text, reduced 1200x400 -> 480x160", text, 1200, 400, 480, 160},
        {"small text, enlarged 1200x400 -> 2400x800", text, 1200, 400, 2400, 800},
        {"photo, reduced 2400x1600 -> 1280x853", photo, 2400, 1600, 1280, 853},
        {"photo, enlarged 2400x1600 -> 3840x2560", photo, 2400, 1600, 3840, 2560},
    };
    std::printf("| picture and scale | nearest pixel: RMSE / PSNR | smooth: RMSE / PSNR |\n|---|---|---|\n");
    for (const Case& c : cases) {
        const Image source = Read(c.file, c.sw, c.sh);
        const std::string ref = c.file + "-" + std::to_string(c.dw) + ".png";
        if (source.bgra.empty() || !Run("convert '" + c.file + "' -resize " + std::to_string(c.dw) + "x" + std::to_string(c.dh) + "! '" + ref + "'"))
            return 1;
        const Image reference = Read(ref, c.dw, c.dh);
        Image nearest{c.dw, c.dh, std::vector<std::uint8_t>(static_cast<std::size_t>(c.dw) * c.dh * 4)};
        Image smooth = nearest;
        engine::ScaleNearest(source.bgra.data(), c.sw, c.sh, c.sw * 4, nearest.bgra.data(), c.dw, c.dh, c.dw * 4);
        engine::ScaleSmooth(source.bgra.data(), c.sw, c.sh, c.sw * 4, smooth.bgra.data(), c.dw, c.dh, c.dw * 4);
        const double a = Rmse(nearest, reference), b = Rmse(smooth, reference);
        std::printf("| %s | %.2f / %.1f dB | %.2f / %.1f dB |\n", c.name, a, Psnr(a), b, Psnr(b));
    }
    // Time: a 24-megapixel picture fitted to 1920 x 1080.
    const int sw = 6000, sh = 4000, dw = 1620, dh = 1080;
    std::vector<std::uint8_t> big(static_cast<std::size_t>(sw) * sh * 4), out(static_cast<std::size_t>(dw) * dh * 4);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
    const double ms = MedianMs(3, [&] { engine::ScaleSmooth(big.data(), sw, sh, sw * 4, out.data(), dw, dh, dw * 4); });
    const double nearMs = MedianMs(3, [&] { engine::ScaleNearest(big.data(), sw, sh, sw * 4, out.data(), dw, dh, dw * 4); });
    std::printf("6000x4000 -> %dx%d: smooth %.0f ms, nearest %.0f ms (median of 3)\n", dw, dh, ms, nearMs);
    return 0;
}
