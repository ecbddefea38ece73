#include "MaskPattern.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace engine {

std::uint32_t UniformBelow(std::mt19937& random, std::uint32_t bound) {
    // Rejection keeps every value equally likely: the top partial block of the range goes.
    const std::uint64_t range = std::uint64_t{std::mt19937::max()} + 1;
    const std::uint64_t limit = range - range % bound;
    std::uint64_t v;
    do {
        v = random();
    } while (v >= limit);
    return static_cast<std::uint32_t>(v % bound);
}

namespace {

// A script's capitals and small letters, each a run of code points (with one letter outside it).
struct Alphabet {
    char32_t upperFirst, upperLast, upperExtra;
    char32_t lowerFirst, lowerLast, lowerExtra;
    char32_t skip;  // a code point inside a run that is no letter (0: none)
};
constexpr std::array<Alphabet, 3> kAlphabets{{
    {U'A', U'Z', 0, U'a', U'z', 0, 0},
    {U'\u0410', U'\u042F', U'\u0401', U'\u0430', U'\u044F', U'\u0451', 0},
    {U'\u0391', U'\u03A9', 0, U'\u03B1', U'\u03C9', 0, U'\u03A2'},
}};

bool InRun(char32_t c, char32_t first, char32_t last, char32_t extra, char32_t skip) {
    return ((c >= first && c <= last) || (extra && c == extra)) && c != skip;
}

// Which alphabet c belongs to, and whether it is a capital; -1 for no letter of ours.
int ScriptOf(char32_t c, bool& upper) {
    for (std::size_t i = 0; i < kAlphabets.size(); ++i) {
        const Alphabet& a = kAlphabets[i];
        if (InRun(c, a.upperFirst, a.upperLast, a.upperExtra, a.skip)) return upper = true, static_cast<int>(i);
        if (InRun(c, a.lowerFirst, a.lowerLast, a.lowerExtra, a.skip)) return upper = false, static_cast<int>(i);
    }
    return -1;
}

// A random letter of the alphabet and case, other than `not_`.
wchar_t OtherLetter(const Alphabet& a, bool upper, char32_t not_, std::mt19937& random) {
    const char32_t first = upper ? a.upperFirst : a.lowerFirst;
    const char32_t last = upper ? a.upperLast : a.lowerLast;
    const char32_t extra = upper ? a.upperExtra : a.lowerExtra;
    const std::uint32_t run = static_cast<std::uint32_t>(last - first + 1);
    const std::uint32_t count = run + (extra ? 1 : 0);
    for (;;) {
        const std::uint32_t k = UniformBelow(random, count);
        const char32_t c = k < run ? first + k : extra;
        if (c != not_ && c != a.skip) return static_cast<wchar_t>(c);
    }
}

bool HighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool LowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::wstring TextPattern(std::wstring_view text, std::mt19937& random,
                         const std::function<int(std::wstring_view)>& width, int boxWidth) {
    // The text's main script: the one most of its letters are in (Latin when it has none).
    std::array<std::size_t, kAlphabets.size()> counts{};
    for (wchar_t c : text) {
        bool upper = false;
        if (const int s = ScriptOf(c, upper); s >= 0) ++counts[static_cast<std::size_t>(s)];
    }
    const Alphabet& main = kAlphabets[static_cast<std::size_t>(
        std::max_element(counts.begin(), counts.end()) - counts.begin())];
    std::wstring pattern;
    pattern.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (HighSurrogate(c) && i + 1 < text.size() && LowSurrogate(text[i + 1])) ++i;
        bool upper = false;
        const int s = ScriptOf(c, upper);
        pattern += s >= 0 ? OtherLetter(kAlphabets[static_cast<std::size_t>(s)], upper, c, random)
                          : OtherLetter(main, false, c, random);
    }
    // Letters on until the box is full: as many more as the letters so far say fill it, again.
    constexpr std::size_t kMostLetters = 1 << 16;
    for (int w = width(pattern); w < boxWidth && pattern.size() < kMostLetters; w = width(pattern)) {
        const int each = std::max(1, pattern.empty() ? 1 : w / static_cast<int>(pattern.size()));
        const std::size_t more = std::min<std::size_t>(static_cast<std::size_t>((boxWidth - w) / each) + 1,
                                                       kMostLetters - pattern.size());
        for (std::size_t k = 0; k < more; ++k) pattern += OtherLetter(main, false, 0, random);
    }
    return pattern;
}

PictureRect MaskPictureRect(int width, int height, const Rect& box) {
    if (width <= 0 || height <= 0 || box.Empty()) return {box.left, box.top, 0, 0, false};
    const double scale = std::max(static_cast<double>(box.Width()) / width, static_cast<double>(box.Height()) / height);
    // Rounded up: a pixel short would leave the frame's edge showing.
    const int w = std::max(box.Width(), static_cast<int>(std::ceil(width * scale - 1e-9)));
    const int h = std::max(box.Height(), static_cast<int>(std::ceil(height * scale - 1e-9)));
    return {box.left - (w - box.Width()) / 2, box.top - (h - box.Height()) / 2, w, h, true};
}

int ScrambleBlockSide(int width, int height) { return std::max(1, std::min(width, height) / 16); }

namespace {

// One kind of piece: `count` pieces of w x h, the k-th with its top left at At(k).
struct PieceKind {
    int count = 0, w = 0, h = 0;
    std::function<std::pair<int, int>(int)> at;
};

// A random cycle through 0 .. n - 1 (Sattolo's shuffle): no element maps to itself when n >= 2.
std::vector<std::uint32_t> RandomCycle(std::uint32_t n, std::mt19937& random) {
    std::vector<std::uint32_t> to(n);
    std::iota(to.begin(), to.end(), 0u);
    for (std::uint32_t i = n; i > 1; --i) std::swap(to[i - 1], to[UniformBelow(random, i - 1)]);
    return to;
}

}  // namespace

void ScrambleBlocks(std::uint8_t* pixels, std::ptrdiff_t stride, int width, int height, int side,
                    std::mt19937& random) {
    if (width <= 0 || height <= 0) return;
    side = std::clamp(side, 1, std::min(width, height));
    const int cols = width / side, rows = height / side;
    const int restW = width % side, restH = height % side;
    // The pixels as they were: pieces are copied from here into their new places.
    std::vector<std::uint8_t> was(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    std::memcpy(was.data(), pixels, was.size());
    auto copy = [&](int fx, int fy, int tx, int ty, int w, int h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels + (ty + y) * stride + tx * 4, was.data() + (fy + y) * stride + fx * 4,
                        static_cast<std::size_t>(w) * 4);
    };
    const PieceKind kinds[] = {
        {cols * rows, side, side, [&](int k) { return std::pair{(k % cols) * side, (k / cols) * side}; }},
        {restW ? rows : 0, restW, side, [&](int k) { return std::pair{cols * side, k * side}; }},
        {restH ? cols : 0, side, restH, [&](int k) { return std::pair{k * side, rows * side}; }},
        {restW && restH ? 1 : 0, restW, restH, [&](int) { return std::pair{cols * side, rows * side}; }},
    };
    for (const PieceKind& kind : kinds) {
        if (kind.count >= 2) {
            const std::vector<std::uint32_t> to = RandomCycle(static_cast<std::uint32_t>(kind.count), random);
            for (int k = 0; k < kind.count; ++k) {
                const auto [fx, fy] = kind.at(k);
                const auto [tx, ty] = kind.at(static_cast<int>(to[static_cast<std::size_t>(k)]));
                copy(fx, fy, tx, ty, kind.w, kind.h);
            }
        } else if (kind.count == 1 && kind.w * kind.h >= 2) {
            // A lone piece: its pixels are the blocks, one pixel each.
            const auto [x0, y0] = kind.at(0);
            const std::vector<std::uint32_t> to = RandomCycle(static_cast<std::uint32_t>(kind.w * kind.h), random);
            for (int k = 0; k < kind.w * kind.h; ++k) {
                const int t = static_cast<int>(to[static_cast<std::size_t>(k)]);
                copy(x0 + k % kind.w, y0 + k / kind.w, x0 + t % kind.w, y0 + t / kind.w, 1, 1);
            }
        }
    }
}

}  // namespace engine
