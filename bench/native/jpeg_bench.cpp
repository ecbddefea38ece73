// Decode time of one JPEG file at full size through our wrapper against the library's own
// djpeg on the same file: jpeg_bench FILE [RUNS]. Prints medians in milliseconds and the ratio.
#include "core/engine/JpegDecode.h"

#include "../MedianTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
class Sink : public engine::PictureSink {
public:
    std::uint8_t* Begin(const engine::DecodedFrame& f, std::ptrdiff_t& stride) noexcept override {
        stride = (static_cast<std::ptrdiff_t>(f.width) * (f.grey ? 1 : 3) + 3) / 4 * 4;
        pixels.resize(static_cast<size_t>(stride) * f.height);
        return pixels.data();
    }
    std::vector<std::uint8_t> pixels;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::uint8_t> file(std::istreambuf_iterator<char>(in), {});
    Sink sink;
    const double ours = MedianMs(runs, [&] {
        std::ifstream again(argv[1], std::ios::binary);  // the file is read each time, as djpeg does
        std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(again), {});
        engine::DecodeJpeg(bytes.data(), bytes.size(), sink);
    });
    const std::string cmd = std::string("djpeg -bmp -outfile /dev/null '") + argv[1] + "'";
    const double djpeg = MedianMs(runs, [&] { std::system(cmd.c_str()); });
    std::printf("ours %.1f ms, djpeg %.1f ms, ratio %.2f\n", ours, djpeg, ours / djpeg);
    return 0;
}
