// Speed of the portable text-frame pieces: fitting a text to the screen's width (search against
// the 1-pixel walk) and reading lines.
#include "engine/TextLines.h"
#include "engine/TextPlacement.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// About Arial's average advance per letter and cell height.
engine::MeasureAt Letters(int n) {
    return [n](int h) { return engine::TextSize{static_cast<int>(std::floor(h * 0.47 * n)), h}; };
}

void Fit(benchmark::State& state, bool walk) {
    const int letters = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    auto measure = Letters(letters);
    int measurements = 0;
    for (auto _ : state) {
        auto r = walk ? engine::WalkFitHeight(43, width, measure) : engine::FitHeight(43, width, measure);
        measurements = r.measurements;
        benchmark::DoNotOptimize(r);
    }
    state.counters["measurements"] = measurements;
}
void BM_FitSearch(benchmark::State& s) { Fit(s, false); }
void BM_FitWalk(benchmark::State& s) { Fit(s, true); }
BENCHMARK(BM_FitSearch)->ArgsProduct({{2, 30, 300}, {1280, 1920}});
BENCHMARK(BM_FitWalk)->ArgsProduct({{2, 30, 300}, {1280, 1920}});

void BM_ReadLines(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "Line of a frame text number " + std::to_string(i) + "\r\n";
    for (auto _ : state) {
        std::size_t pos = 0;
        engine::LineReader r([&](char* buf, std::size_t cap) {
            std::size_t n = std::min(cap, text.size() - pos);
            text.copy(buf, n, pos);
            pos += n;
            return n;
        });
        while (!r.AtEnd()) benchmark::DoNotOptimize(r.ReadLine());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLines);

}  // namespace

BENCHMARK_MAIN();
