// The text frame's portable rules: placement, fitting to the screen's width, the line reader
// and the file error texts.
#include "../common/TextFileCases.h"
#include "engine/TextLines.h"
#include "engine/TextPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;

TEST(TextPlacement, EveryIndexOfBothLists) {
    struct Case { int index, screen, text, expected; };
    const Case horizontal[] = {
        {0, 1024, 300, 0}, {1, 1024, 300, 362}, {2, 1024, 300, 724}, {3, 1024, 300, 0},
        {-1, 1024, 300, 0}, {7, 1024, 300, 0},
        {1, 1024, 1031, -3},  // truncation toward zero, not -4
        {1, 1024, 301, 361}, {2, 1024, 1100, -76},
    };
    for (const auto& c : horizontal)
        EXPECT_EQ(HorizontalX(static_cast<HorizontalPlace>(c.index), c.screen, c.text), c.expected) << "index " << c.index << " w " << c.text;
    const Case vertical[] = {
        {0, 768, 49, 0}, {1, 768, 49, 359}, {2, 768, 49, 719}, {-1, 768, 49, 0}, {3, 768, 49, 0},
        {1, 768, 775, -3}, {2, 768, 800, -32},
    };
    for (const auto& c : vertical)
        EXPECT_EQ(VerticalY(static_cast<VerticalPlace>(c.index), c.screen, c.text), c.expected) << "index " << c.index << " h " << c.text;
}

// Widths as a text of `letters` letters of varied advance would give at a cell height.
MeasureAt Proportional(double perPixel, int offset = 0) {
    return [=](int h) { return TextSize{static_cast<int>(std::floor(h * perPixel)) + offset, h}; };
}
// A font that does not scale.
MeasureAt Fixed(int width) {
    return [=](int) { return TextSize{width, 13}; };
}
// Widths that step by more than one pixel per height, with plateaus.
MeasureAt Stepped(int perStep, int stepEvery) {
    return [=](int h) { return TextSize{(h / stepEvery) * perStep, h}; };
}

TEST(TextFitting, SearchEndsWhereTheWalkEnds) {
    struct Case { const char* name; MeasureAt measure; };
    const Case measures[] = {
        {"two letters", Proportional(1.07)},       {"thirty letters", Proportional(16.3)},
        {"three hundred letters", Proportional(161.9)}, {"a space", Proportional(0.24)},
        {"steps of 7", Stepped(7, 3)},             {"steps of 1", Stepped(1, 1)},
        {"offset", Proportional(0.9, 5)},          {"fixed 500", Fixed(500)},
        {"fixed 1024", Fixed(1024)},               {"fixed 3000", Fixed(3000)},
    };
    const int widths[] = {1, 640, 1024, 1280, 1920, 3840};
    const int starts[] = {-43, 1, 43, 200, 5000, 9000};
    for (const auto& m : measures)
        for (int w : widths)
            for (int s : starts) {
                FitResult walk = WalkFitHeight(s, w, m.measure);
                FitResult fit = FitHeight(s, w, m.measure);
                EXPECT_EQ(fit.height, walk.height) << m.name << " W " << w << " start " << s;
                EXPECT_EQ(fit.size.width, m.measure(fit.height).width);
            }
}

TEST(TextFitting, TheWalksRulesAtItsEdges) {
    // Equal at the start: the height stays.
    EXPECT_EQ(FitHeight(43, 1024, [](int h) { return TextSize{h == 43 ? 1024 : h * 1024 / 43, h}; }).height, 43);
    // Upward overshoot ends one below the first height that reaches the screen.
    auto overshoot = [](int h) { return TextSize{h * 10, h}; };  // 102 -> 1020, 103 -> 1030
    EXPECT_EQ(FitHeight(43, 1024, overshoot).height, 102);
    // Downward ends at the first height whose width is at most the screen's.
    EXPECT_EQ(FitHeight(300, 1024, overshoot).height, 102);
    // Limits: never reaching the width keeps the highest; always wider keeps 1 pixel.
    EXPECT_EQ(FitHeight(43, 1024, Fixed(10)).height, kHighestFitHeight);
    EXPECT_EQ(FitHeight(43, 1024, Fixed(5000)).height, kLowestFitHeight);
    EXPECT_EQ(FitHeight(0, 1024, overshoot).height, 102);  // a zero start counts as 1 pixel
}

TEST(TextFitting, MeasuresLogarithmicallyInTheDistance) {
    // Two letters at 43 pixels fitted to 1920: the walk measures about two thousand times.
    auto m = Proportional(1.07);
    FitResult walk = WalkFitHeight(43, 1920, m);
    FitResult fit = FitHeight(43, 1920, m);
    EXPECT_GT(walk.measurements, 1000);
    EXPECT_LE(fit.measurements, 2 * static_cast<int>(std::log2(walk.measurements)) + 4);
    // A width that is not proportional still costs only a logarithmic number of measurements.
    FitResult stepped = FitHeight(43, 1920, Stepped(7, 3));
    EXPECT_LE(stepped.measurements, 2 * 13 + 4);
}

TEST(TextFitting, WidthsThatShrinkAsTheHeightGrowsFallBackToTheWalk) {
    // A hinted font may give a taller height a narrower width; the walk's answer still holds.
    auto bumpy = [](int h) { return TextSize{h * 10 + ((h % 5 == 0) ? -15 : 0), h}; };
    for (int w : {500, 1000, 1024, 1990, 2000})
        for (int s : {10, 43, 150, 400})
            EXPECT_EQ(FitHeight(s, w, bumpy).height, WalkFitHeight(s, w, bumpy).height) << w << " " << s;
}

// Reads `frames` lines the way the text frame does: a line, then the end test and a rewind.
std::vector<std::string> Frames(const std::string& bytes, int frames, std::size_t bufferSize) {
    std::size_t pos = 0;
    auto source = [&](char* buf, std::size_t cap) {
        std::size_t n = std::min(cap, bytes.size() - pos);
        bytes.copy(buf, n, pos);
        pos += n;
        return n;
    };
    auto reader = std::make_unique<LineReader>(source, bufferSize);
    std::vector<std::string> shown;
    for (int i = 0; i < frames; ++i) {
        std::string line = reader->ReadLine();
        if (reader->AtEnd()) {
            pos = 0;
            reader = std::make_unique<LineReader>(source, bufferSize);
        }
        shown.push_back(line.empty() ? " " : line);
    }
    return shown;
}

TEST(LineReader, FramesOfEachFileKind) {
    for (const auto& c : testing_support::FileCases())
        for (std::size_t buffer : {1u, 2u, 3u, 4096u})
            EXPECT_EQ(Frames(c.bytes, static_cast<int>(c.frames.size()), buffer), c.frames)
                << c.name << ", buffer " << buffer;
}

TEST(LineReader, AReadErrorLeavesTheReaderReadingOn) {
    int calls = 0;
    const char* parts[] = {"AB", nullptr, "C\n", "D", ""};
    LineReader r([&](char* buf, std::size_t cap) -> std::size_t {
        const char* part = parts[calls++];
        if (!part) throw std::runtime_error("read failed");
        std::string s(part);
        EXPECT_LE(s.size(), cap);
        s.copy(buf, s.size());
        return s.size();
    }, 2);
    EXPECT_THROW(r.ReadLine(), std::runtime_error);
    EXPECT_EQ(r.ReadLine(), "C");
    EXPECT_EQ(r.ReadLine(), "D");
    EXPECT_TRUE(r.AtEnd());
}

TEST(FileErrors, TextsByCode) {
    const std::pair<int, const wchar_t*> cases[] = {
        {2, L"File not found"},      {3, L"Invalid filename"},     {4, L"Too many open files"},
        {5, L"File access denied"},  {100, L"Read beyond end of file"}, {101, L"Disk full"},
        {106, L"Invalid numeric input"}, {32, L"I/O error 32"},    {104, L"I/O error 104"},
        {0, L"I/O error 0"},         {1117, L"I/O error 1117"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(FileErrorText(code), text) << code;
}

}  // namespace
