// Speed of the portable text-frame pieces: fitting a text to the screen's width (search against
// the 1-pixel walk), reading lines, and what the encoding's decision costs on a 100 MB file.
#include "core/engine/TextLines.h"
#include "core/engine/TextPlacement.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Each byte becomes the code unit of the same value. Going through unsigned char matters: 0xE9
// gives U+00E9, where a signed char would be sign-extended to 0xFFE9.
std::u16string Latin1(std::string_view bytes) {
    std::u16string text;
    for (unsigned char b : bytes) text.push_back(b);
    return text;
}

// About Arial's average advance per letter and cell height.
engine::MeasureAt Letters(int n) {
    // The width is rounded down to whole pixels: 30 letters at height 43 give 43 * 0.47 * 30 =
    // 606.3, so 606. n is captured by value because the function outlives this call.
    return [n](int h) { return engine::TextSize{static_cast<int>(std::floor(h * 0.47 * n)), h}; };
}

void Fit(benchmark::State& state, bool walk) {
    const int letters = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    auto measure = Letters(letters);
    int measurements = 0;
    for (auto _ : state) {
        auto r = walk ? engine::WalkFitHeight(43, width, measure) : engine::FitHeight(43, width, measure);
        // Overwritten on every pass, not summed: the inputs don't change, so the counter shows
        // what a single fit needs.
        measurements = r.measurements;
        benchmark::DoNotOptimize(r);
    }
    state.counters["measurements"] = measurements;
}
void BM_FitSearch(benchmark::State& s) { Fit(s, false); }
void BM_FitWalk(benchmark::State& s) { Fit(s, true); }
// The order of the lists is the order of state.range in Fit: letters first, then width, giving 3 x
// 2 = 6 runs.
BENCHMARK(BM_FitSearch)->ArgsProduct({{2, 30, 300}, {1280, 1920}});
BENCHMARK(BM_FitWalk)->ArgsProduct({{2, 30, 300}, {1280, 1920}});

void BM_ReadLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "Line of a frame text number " + std::to_string(i) + "\r\n";
    for (auto _ : state) {
        std::size_t pos = 0;
        engine::LineReader r([&](char* buf, std::size_t cap) {
            // pos never passes the end of text. Once it gets there n is 0, the same answer fread
            // gives at the end of a file.
            std::size_t n = std::min(cap, text.size() - pos);
            text.copy(buf, n, pos);
            pos += n;
            return n;
        }, Latin1);
        while (!r.AtEnd()) benchmark::DoNotOptimize(r.ReadLine());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLines);

// 100 MB word lists as editors save them, on disk, read through the reader as the program does
// (4 KB reads): the first line alone is what an open or a rewind costs, the whole file is what
// Start costs in random order.
enum Kind { Ascii, AsciiThenCyrillic, Utf8, Utf8Mark, Utf16Le, Cp1251 };
// Indexed by Kind, so the names must stay in the order of the enumerators.
const char* const kKindNames[] = {"ASCII", "ASCII, one Cyrillic word at the end", "UTF-8, no mark",
                                  "UTF-8 with mark", "UTF-16 LE", "ANSI cp1251"};
// An upper limit in decimal megabytes. MakeFile writes whole blocks, so a file ends somewhat below
// it.
constexpr std::size_t kFileBytes = 100 * 1000 * 1000;

// The low byte goes first whatever the machine's own order: U+041F becomes 1F 04.
std::string LittleEndian(const std::u16string& text) {
    std::string out;
    for (char16_t u : text) out += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return out;
}

// A file already there is taken by its name alone, so repeated calls for one kind write it once.
// After a change to the contents, an old file must be gone before the new text is used.
std::filesystem::path MakeFile(Kind kind) {
    const auto path = std::filesystem::temp_directory_path() / ("vistrel-bench-" + std::to_string(kind) + ".txt");
    if (std::filesystem::exists(path)) return path;
    std::string line, head;
    switch (kind) {
    case Ascii: case AsciiThenCyrillic: line = "Hello, world 0123\r\n"; break;
    case Utf8: line = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80\r\n"; break;
    case Utf8Mark: head = "\xEF\xBB\xBF"; line = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80\r\n"; break;
    case Utf16Le: head = "\xFF\xFE"; line = LittleEndian(u"Привет, мир\r\n"); break;
    case Cp1251: line = "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0\r\n"; break;
    }
    // The only bytes above 0x7F in this kind stand at the very end, so nothing before them tells
    // it from plain ASCII.
    std::string tail = kind == AsciiThenCyrillic ? "\xD0\x9C\xD0\xB8\xD1\x80\r\n" : "";
    std::string block;
    while (block.size() < (1 << 20)) block += line;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(head.data(), 1, head.size(), f);
    // Blocks hold whole lines, so no character is cut, and room is kept for the tail. For ASCII,
    // 55189 lines of 19 bytes make a block of 1048591 bytes; 95 of them fit, 99616145 bytes in
    // all.
    std::size_t written = head.size();
    while (written + block.size() + tail.size() <= kFileBytes) written += std::fwrite(block.data(), 1, block.size(), f);
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fclose(f);
    return path;
}

// Maps 0xC0-0xFF onto U+0410-U+044F in one run: 0xCF is 15 past 0xC0 and gives U+041F. Lower bytes
// keep their value, which is enough for the letters and ASCII that MakeFile writes.
std::u16string Cp1251Decode(std::string_view bytes) {
    std::u16string text;
    for (unsigned char b : bytes) text.push_back(b >= 0xC0 ? static_cast<char16_t>(0x410 + b - 0xC0) : b);
    return text;
}

void FileLines(benchmark::State& state, bool whole) {
    const Kind kind = static_cast<Kind>(state.range(0));
    // Made before the timed loop, so writing the file is not measured; opening it is, on each
    // pass.
    const auto path = MakeFile(kind);
    std::size_t lines = 0;
    engine::TextEncoding decided{};
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        engine::LineReader r([f](char* buf, std::size_t cap) { return std::fread(buf, 1, cap, f); }, Cp1251Decode);
        // Reset on each pass, so the counter is the lines of one reading. The do loop below takes
        // one line even when whole is false.
        lines = 0;
        do {
            benchmark::DoNotOptimize(r.ReadLine());
            ++lines;
        } while (whole && !r.AtEnd());
        decided = r.Encoding();
        std::fclose(f);
    }
    state.SetLabel(std::string(kKindNames[kind]) + " -> encoding " + std::to_string(static_cast<int>(decided)));
    state.counters["lines"] = static_cast<double>(lines);
    // Without whole only one line is taken, so a rate based on the file's size would mean nothing.
    if (whole) state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
void BM_OpenAndFirstLine100MB(benchmark::State& s) { FileLines(s, false); }
void BM_AllLines100MB(benchmark::State& s) { FileLines(s, true); }
// DenseRange includes both ends and steps by one, so it relies on the kinds being consecutive
// numbers.
BENCHMARK(BM_OpenAndFirstLine100MB)->DenseRange(Ascii, Cp1251)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllLines100MB)->DenseRange(Ascii, Cp1251)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rule not taken: checking the whole 100 MB for valid UTF-8 at every open and rewind.
void BM_ValidateWhole100MB(benchmark::State& state) {
    const auto path = MakeFile(Utf8);
    // The file is loaded before timing starts, so the result is the cost of decoding in memory,
    // without the disk.
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    for (auto _ : state) {
        std::string_view rest(bytes);
        bool valid = true;
        while (!rest.empty() && valid) {
            const engine::Utf8Char c = engine::DecodeUtf8(rest);
            valid = c.kind == engine::Utf8Char::Valid;
            // A length of 0 would leave rest as it is and the loop could run forever, so the
            // remainder is dropped instead.
            rest.remove_prefix(c.length ? c.length : rest.size());
        }
        benchmark::DoNotOptimize(valid);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ValidateWhole100MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Done after the last benchmark, since runs share the files. The names must match those in
    // MakeFile; removing a file that a filtered run never made is no error.
    for (int kind = Ascii; kind <= Cp1251; ++kind)
        std::filesystem::remove(std::filesystem::temp_directory_path() / ("vistrel-bench-" + std::to_string(kind) + ".txt"));
}
