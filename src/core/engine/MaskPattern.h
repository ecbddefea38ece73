// The masks made from a frame itself: for a text, the same box filled with other letters; for a
// picture, its own pixels moved about in blocks. Either hides the frame's shapes while keeping
// its look (font, size, colours; the picture's colours and texture), which is what makes a mask
// work. Portable: the caller measures the text and holds the pixels.
#pragma once
#include "PictureRules.h"
#include "TextPlacement.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>

namespace engine {

// A uniform number in 0 .. bound - 1 from `random`, the same on every standard library.
std::uint32_t UniformBelow(std::mt19937& random, std::uint32_t bound);

// A line of random letters for a text's mask, drawn where the text was, in its font: each
// character of the text has another letter in its place (a capital for a capital, a small letter
// for a small one, of the text's own script: Latin, Cyrillic or Greek; a letter of the text's
// main script for anything else, a space or a digit), and letters follow until `width` of the
// line, as the font measures it, reaches `boxWidth`. A character beyond the first plane counts
// as one place and is replaced by one letter.
std::wstring TextPattern(std::wstring_view text, std::mt19937& random,
                         const std::function<int(std::wstring_view)>& width, int boxWidth);

// The side of the square blocks a picture of width x height is shuffled in: a sixteenth of its
// shorter side, at least 1. Blocks that size keep the picture's colours and local texture, so
// the mask is as bright, as busy and as coloured as the frame; no object or word of it survives
// whole in one block.
int ScrambleBlockSide(int width, int height);

// Moves the picture's blocks of `side` (4-byte pixels, rows `stride` bytes apart) so that none
// stays in its place: the picture is cut into whole blocks, the strip left at the right (narrower
// pieces), the strip at the bottom (lower pieces) and the corner between them; the pieces of each
// kind trade places along one random cycle, so every one moves. A kind with a single piece has
// its pixels moved the same way instead. Every pixel is kept, only moved: the same colours.
void ScrambleBlocks(std::uint8_t* pixels, std::ptrdiff_t stride, int width, int height, int side,
                    std::mt19937& random);

// Where a mask picture of its own width x height is drawn to cover a frame's box: scaled by the
// larger of the two ratios, so that every pixel of the box is the mask's and the picture keeps
// its shape, and centred on the box (what overhangs the box is cut off by its clip).
PictureRect MaskPictureRect(int width, int height, const Rect& box);

}  // namespace engine
