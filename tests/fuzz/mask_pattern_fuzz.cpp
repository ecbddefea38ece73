// The masks made from a frame, for any text a file may hold and any picture size: a text's
// pattern has another letter in every place of the text (a capital for a capital of the same
// script), only letters, and fills its box; a picture shuffled in blocks keeps every pixel,
// only moved.
#include "FuzzTarget.h"
#include "core/engine/MaskPattern.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

VISTREL_FUZZ_TARGET(mask_pattern_fuzz) {
    fuzz::Input in(data, size);
    std::mt19937 random(in.Take<std::uint32_t>());
    const int each = 1 + in.Take<std::uint8_t>() % 40;  // a fixed advance a unit
    const int box = in.Take<std::uint16_t>() % 20000;
    const int w = 1 + in.Take<std::uint8_t>() % 96, h = 1 + in.Take<std::uint8_t>() % 96;
    const std::uint8_t* bytes = nullptr;
    const std::size_t n = in.TakeBytes(in.Left() & ~std::size_t{1}, bytes);
    std::wstring text(n / 2, L' ');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<wchar_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    const std::wstring p = engine::TextPattern(
        text, random, [&](std::wstring_view s) { return static_cast<int>(s.size()) * each; }, box);
    FUZZ_CHECK(static_cast<int>(p.size()) * each >= box);
    std::size_t place = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++place) {
        FUZZ_CHECK(place < p.size());
        FUZZ_CHECK(p[place] != text[i]);
        if (text[i] >= L'A' && text[i] <= L'Z') FUZZ_CHECK(p[place] >= L'A' && p[place] <= L'Z');
        if (text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
    }
    auto letter = [](wchar_t c) {
        return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= 0x0391 && c <= 0x03C9) || c == 0x0401 ||
               (c >= 0x0410 && c <= 0x0451);
    };
    for (wchar_t c : p) FUZZ_CHECK(letter(c));
    // The picture: numbered pixels, so that each one is known wherever it goes.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> moved = pixels;
    const int side = 1 + in.Take<std::uint8_t>() % 40;
    engine::ScrambleBlocks(reinterpret_cast<std::uint8_t*>(moved.data()), static_cast<std::ptrdiff_t>(w) * 4, w, h, side,
                           random);
    std::vector<std::uint32_t> sorted = moved;
    std::sort(sorted.begin(), sorted.end());
    FUZZ_CHECK(sorted == pixels);
    if (w * h >= 2) FUZZ_CHECK(moved != pixels);
    return 0;
}
