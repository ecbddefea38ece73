// The text frame's portable rules: placement, fitting to the screen's width, the line reader
// and the file error texts.
#include "../common/TextFileCases.h"
#include "core/engine/FileErrors.h"
#include "core/engine/TextLines.h"
#include "core/engine/TextPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace engine;
using namespace testing_support;

// The place comes in as a bare number and is cast, so the cases also cover numbers that name no
// place. Those have to fall back to 0, the near edge, and must not reach the arithmetic of another
// place.
TEST(TextPlacement, EveryIndexOfBothLists) {
    struct Case { int index, screen, text, expected; };
    // Index 1 centres, (1024 - 300) / 2 = 362, and index 2 sets the text against the far edge,
    // 1024 - 300 = 724. A text wider than the screen gets a negative x: centred, it loses a little
    // on both sides, and at the far edge it loses its beginning.
    const Case horizontal[] = {
        {0, 1024, 300, 0}, {1, 1024, 300, 362}, {2, 1024, 300, 724}, {3, 1024, 300, 0},
        {-1, 1024, 300, 0}, {7, 1024, 300, 0},
        {1, 1024, 1031, -3},  // truncation toward zero, not -4
        {1, 1024, 301, 361}, {2, 1024, 1100, -76},
    };
    for (const auto& c : horizontal)
        EXPECT_EQ(HorizontalX(static_cast<HorizontalPlace>(c.index), c.screen, c.text), c.expected) << "index " << c.index << " w " << c.text;
    // The same arithmetic on heights: (768 - 49) / 2 gives 359 with the half dropped, and 768 -
    // 800 puts the top 32 pixels above the screen.
    const Case vertical[] = {
        {0, 768, 49, 0}, {1, 768, 49, 359}, {2, 768, 49, 719}, {-1, 768, 49, 0}, {3, 768, 49, 0},
        {1, 768, 775, -3}, {2, 768, 800, -32},
    };
    for (const auto& c : vertical)
        EXPECT_EQ(VerticalY(static_cast<VerticalPlace>(c.index), c.screen, c.text), c.expected) << "index " << c.index << " h " << c.text;
}

// Widths as a text of `letters` letters of varied advance would give at a cell height.
MeasureAt Proportional(double perPixel, int offset = 0) {
    // Captured by value, since the returned function outlives the arguments. With 1.07 per pixel,
    // height 43 gives floor(46.01) = 46. For a positive perPixel the width never falls as the
    // height grows.
    return [=](int h) { return TextSize{static_cast<int>(std::floor(h * perPixel)) + offset, h}; };
}
// A font that does not scale.
MeasureAt Fixed(int width) {
    // The height is ignored, so no change of height brings the width nearer to the screen's.
    // Fitting has to end by the rule for equal widths or by one of the limits.
    return [=](int) { return TextSize{width, 13}; };
}
// Widths that step by more than one pixel per height, with plateaus.
MeasureAt Stepped(int perStep, int stepEvery) {
    // The division comes first and drops its remainder: with 7 and 3, heights 3 to 5 give 7 and
    // height 6 gives 14. Below stepEvery the width is 0.
    return [=](int h) { return TextSize{(h / stepEvery) * perStep, h}; };
}

// The walk, one height at a time, is the reference, and the search must end at the same height for
// each mix of font, screen width and start. The starts run from a negative one to very tall ones,
// so both directions are compared.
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
                // The size returned must belong to the height returned, not to a neighbouring
                // height measured on the way.
                EXPECT_EQ(fit.size.width, m.measure(fit.height).width);
            }
}

TEST(TextFitting, TheWalksRulesAtItsEdges) {
    // Equal at the start: the height stays.
    EXPECT_EQ(FitHeight(43, 1024, [](int h) { return TextSize{h == 43 ? 1024 : h * 1024 / 43, h}; }).height, 43);
    // Upward overshoot ends one below the first height that reaches the screen.
    auto overshoot = [](int h) { return TextSize{h * 10, h}; };  // 102 -> 1020, 103 -> 1030
    // Climbs from 430 pixels at height 43. Height 103 is the first to pass 1024, with 1030, so the
    // answer steps back to 102.
    EXPECT_EQ(FitHeight(43, 1024, overshoot).height, 102);
    // Downward ends at the first height whose width is at most the screen's.
    EXPECT_EQ(FitHeight(300, 1024, overshoot).height, 102);
    // Limits: never reaching the width keeps the highest; always wider keeps 1 pixel.
    EXPECT_EQ(FitHeight(43, 1024, Fixed(10)).height, kHighestFitHeight);
    // 5000 exceeds 1024 at each height, so going down finds no fit and stops at the lowest height
    // allowed, with the text still too wide.
    EXPECT_EQ(FitHeight(43, 1024, Fixed(5000)).height, kLowestFitHeight);
    EXPECT_EQ(FitHeight(0, 1024, overshoot).height, 102);  // a zero start counts as 1 pixel
}

TEST(TextFitting, MeasuresLogarithmicallyInTheDistance) {
    // Two letters at 43 pixels fitted to 1920: the walk measures about two thousand times.
    auto m = Proportional(1.07);
    FitResult walk = WalkFitHeight(43, 1920, m);
    FitResult fit = FitHeight(43, 1920, m);
    EXPECT_GT(walk.measurements, 1000);
    // 1920 / 1.07 lies near height 1794, about 1750 steps from 43. The logarithm of that is cut to
    // 10, so at most 24 measurements are allowed where the walk needs well over a thousand.
    EXPECT_LE(fit.measurements, 2 * static_cast<int>(std::log2(walk.measurements)) + 4);
    // A width that is not proportional still costs only a logarithmic number of measurements.
    FitResult stepped = FitHeight(43, 1920, Stepped(7, 3));
    // The width first passes 1920 at height 825, where 275 * 7 = 1925. The 30 measurements allowed
    // have room for 13 doublings, a distance of 8192 pixels, far more than the 782 between 43 and
    // 825.
    EXPECT_LE(stepped.measurements, 2 * 13 + 4);
}

TEST(TextFitting, WidthsThatShrinkAsTheHeightGrowsFallBackToTheWalk) {
    // A hinted font may give a taller height a narrower width; the walk's answer still holds.
    auto bumpy = [](int h) { return TextSize{h * 10 + ((h % 5 == 0) ? -15 : 0), h}; };
    // Height 99 measures 990 but height 100 only 985, so a search that relies on growing widths
    // can be misled by the dip. The direction matters too: for 1990, going down from 400 stops at
    // height 200, with 1985, while going up from 43 meets 199 first, with 1990. That is why the
    // starts lie on both sides of the answer.
    for (int w : {500, 1000, 1024, 1990, 2000})
        for (int s : {10, 43, 150, 400})
            EXPECT_EQ(FitHeight(s, w, bumpy).height, WalkFitHeight(s, w, bumpy).height) << w << " " << s;
}

// A source over bytes in memory, read from `pos`.
ByteSource Over(const std::string& bytes, std::size_t& pos) {
    // Both are held by reference, so the caller must keep them alive as long as the source. This
    // also lets a test rewind by setting pos to 0, or put other bytes in place, without making a
    // new source.
    return [&bytes, &pos](char* buf, std::size_t cap) {
        // At the end n becomes 0, which tells the reader that the file is over. pos must not
        // exceed the size, or the unsigned subtraction wraps, so a caller that shortens the bytes
        // has to reset pos before the next read.
        std::size_t n = std::min(cap, bytes.size() - pos);
        bytes.copy(buf, n, pos);
        pos += n;
        return n;
    };
}

// Reads `frames` lines the way the text frame does: a line, then the end test and a rewind.
std::vector<std::u16string> Frames(const std::string& bytes, int frames, std::size_t bufferSize,
                                   std::size_t window = kUtf8Window) {
    std::size_t pos = 0;
    auto source = Over(bytes, pos);
    // Held by pointer so that it can be replaced at each rewind. Setting pos alone would not do,
    // because the old reader keeps its own state, such as the encoding it decided on.
    auto reader = std::make_unique<LineReader>(source, FromCp1251, bufferSize, window);
    std::vector<std::u16string> shown;
    for (int i = 0; i < frames; ++i) {
        std::u16string line = reader->ReadLine();
        // Tested right after each line, so the rewind is done before the next frame and no extra
        // frame appears between the last line and the first.
        if (reader->AtEnd()) {
            pos = 0;
            reader = std::make_unique<LineReader>(source, FromCp1251, bufferSize, window);
        }
        // An empty line is shown as one space, so expected frames must hold a space there and not
        // an empty string.
        shown.push_back(line.empty() ? u" " : line);
    }
    return shown;
}

// Every line of a file, once, and the encoding decided.
struct Read {
    std::vector<std::u16string> lines;
    TextEncoding encoding;
};
Read ReadAll(const std::string& bytes, std::size_t bufferSize = 4096, std::size_t window = kUtf8Window) {
    std::size_t pos = 0;
    LineReader reader(Over(bytes, pos), FromCp1251, bufferSize, window);
    Read read;
    // Reading comes before the test, so an empty file still gives one empty line. The limit on the
    // count stops a reader that never reports the end. It cannot cut a longer file short, because
    // each line takes at least one byte, be it a character or the break.
    do {
        read.lines.push_back(reader.ReadLine());
    } while (!reader.AtEnd() && read.lines.size() <= bytes.size());
    // Asked for only after the last line: a file without a mark counts as ASCII until a byte above
    // 127 turns up, and that may be in its last line.
    read.encoding = reader.Encoding();
    return read;
}

std::string Printable(const std::u16string& text) {
    std::string out;
    // Characters outside printable ASCII become their decimal number, so U+FFFD prints as <65533>
    // and an emoji as the two numbers of its surrogate pair.
    for (char16_t u : text) out += u >= 0x20 && u < 0x7F ? std::string(1, static_cast<char>(u)) : "<" + std::to_string(u) + ">";
    return out;
}
std::string Printable(const std::vector<std::u16string>& lines) {
    std::string out;
    // The brackets keep an empty line visible, as [].
    for (const auto& l : lines) out += "[" + Printable(l) + "]";
    return out;
}

TEST(LineReader, FramesOfEachFileKind) {
    for (const auto& c : testing_support::FileCases())
        for (std::size_t buffer : {1u, 2u, 3u, 4096u}) {
            // The number of frames comes from the expected list, so a case can ask for more frames
            // than its file has lines and check the rewind as well. A buffer of one byte splits a
            // CR LF, and any character longer than a byte, between two reads.
            const auto frames = Frames(c.bytes, static_cast<int>(c.frames.size()), buffer);
            EXPECT_EQ(frames, c.frames) << c.name << ", buffer " << buffer << ": " << Printable(frames);
        }
}

// The same lines written in each encoding, with each kind of line end, with and without a final
// break, come back the same; the ANSI file in code page 1251 gives what the code page reads.
TEST(LineReader, EncodingsLineEndsAndMarks) {
    struct Encoding {
        const char* name;
        TextEncoding decided;
        bool unicode;  // holds characters beyond code page 1251
        std::string (*write)(const std::u16string&);
    };
    // The text holds Russian letters, so the 1251 file, which has no mark, must be decided as ANSI
    // and may not stay ASCII.
    const Encoding encodings[] = {
        {"ANSI 1251", TextEncoding::Ansi, false, [](const std::u16string& t) { return ToCp1251(t); }},
        {"UTF-8", TextEncoding::Utf8, true, [](const std::u16string& t) { return ToUtf8(t); }},
        {"UTF-8 with mark", TextEncoding::Utf8Mark, true, [](const std::u16string& t) { return kUtf8Mark + ToUtf8(t); }},
        {"UTF-16 LE", TextEncoding::Utf16Le, true, [](const std::u16string& t) { return kUtf16LeMark + ToUtf16(t, true); }},
        {"UTF-16 BE", TextEncoding::Utf16Be, true, [](const std::u16string& t) { return kUtf16BeMark + ToUtf16(t, false); }},
    };
    const char16_t* const ends[] = {u"\n", u"\r\n"};
    for (const auto& e : encodings)
        for (const char16_t* end : ends)
            for (bool finalBreak : {true, false}) {
                // What is written, and the lines read from it.
                std::vector<std::pair<std::u16string, std::u16string>> lines = {
                    {u"Привет, мир", u"Привет, мир"},
                    {u"", u""},
                    {u"лишний\rCR", u"лишнийCR"},
                    {u"до\x1A" u"после", u"до"},
                    {u"Ёлка ёж", u"Ёлка ёж"},
                };
                // Added only where the encoding can write it. The emoji brings in a surrogate pair
                // in UTF-16 and a four-byte sequence in UTF-8.
                if (e.unicode) lines.push_back({u"Ωμέγα 中文 😀", u"Ωμέγα 中文 😀"});
                lines.push_back({u"last", u"last"});
                std::u16string text;
                std::vector<std::u16string> expected;
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    text += lines[i].first;
                    // A final break ends the last line and opens no new one, so the expected lines
                    // are the same with and without it.
                    if (i + 1 < lines.size() || finalBreak) text += end;
                    // The second text differs from the first where the reader leaves something
                    // out: a CR without an LF is dropped, and Ctrl+Z hides the rest of its own
                    // line but not the lines after it.
                    expected.push_back(lines[i].second);
                }
                const std::string bytes = e.write(text);
                for (std::size_t buffer : {1u, 3u, 4096u}) {
                    const Read read = ReadAll(bytes, buffer);
                    EXPECT_EQ(read.lines, expected) << e.name << ", end " << (end[0] == '\r' ? "CR LF" : "LF")
                                                    << (finalBreak ? ", final break" : ", no final break")
                                                    << ", buffer " << buffer << ": " << Printable(read.lines);
                    EXPECT_EQ(read.encoding, e.decided) << e.name;
                }
                // The end test after the last line: the next frame starts over.
                std::vector<std::u16string> cycle = expected;
                // Frames puts a space for an empty line, so the expected cycle needs the same
                // change before the two are compared.
                for (auto& line : cycle)
                    if (line.empty()) line = u" ";
                // One frame more than the file has lines, which must be the first line again.
                cycle.push_back(cycle.front());
                EXPECT_EQ(Frames(bytes, static_cast<int>(cycle.size()), 7), cycle) << e.name;
            }
}

// Sequences the file's encoding does not allow show as U+FFFD, one for each longest valid
// beginning, and the line after them is read whole.
TEST(LineReader, DamagedSequences) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::u16string> lines;
        TextEncoding encoding;
    };
    const std::string m = kUtf8Mark;
    const std::string le = kUtf16LeMark, be = kUtf16BeMark;
    // Lone surrogates have to be written as they stand, or the UTF-16 cases would hold no damage.
    auto LE = [](const std::u16string& t) { return ToUtf16(t, true); };
    auto BE = [](const std::u16string& t) { return ToUtf16(t, false); };
    // The number of U+FFFD depends on how far the bytes could still have become a character. E2 82
    // can begin a three-byte one, so both bytes together give one mark. After E0 only A0 to BF may
    // follow, so E0 80 AF gives three. Some literals are split after an escape because a following
    // letter such as b would be taken as one more hex digit.
    const Case cases[] = {
        {"a lone continuation byte", m + "a\x80" "b\r\nnext", {u"a\uFFFDb", u"next"}, TextEncoding::Utf8Mark},
        {"an overlong form", m + "\xC0\xAF" "x\nnext", {u"\uFFFD\uFFFDx", u"next"}, TextEncoding::Utf8Mark},
        {"an overlong three-byte form", m + "\xE0\x80\xAF\nnext", {u"\uFFFD\uFFFD\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"an encoded surrogate", m + "\xED\xA0\x80\nnext", {u"\uFFFD\uFFFD\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"beyond U+10FFFF", m + "\xF4\x90\x80\x80\nnext", {u"\uFFFD\uFFFD\uFFFD\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"bytes never used", m + "\xF5\xFF\xFE\nnext", {u"\uFFFD\uFFFD\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"a sequence cut by the line end", m + "\xE2\x82\nnext", {u"\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"a sequence cut by CR LF", m + "\xE2\x82\r\nnext", {u"\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"a sequence cut by a lone CR", m + "\xE2\r\x82" "a\nnext", {u"\uFFFD\uFFFDa", u"next"}, TextEncoding::Utf8Mark},
        {"a sequence cut by Ctrl+Z", m + "a\xF0\x9F\x1A" "b\nnext", {u"a\uFFFD", u"next"}, TextEncoding::Utf8Mark},
        {"a sequence cut by the file's end", m + "ok\n\xF0\x9F\x98", {u"ok", u"\uFFFD"}, TextEncoding::Utf8Mark},
        {"UTF-16 LE: a high surrogate before the line end", le + LE(u"a\xD83D\r\nnext"), {u"a\uFFFD", u"next"}, TextEncoding::Utf16Le},
        {"UTF-16 LE: a low surrogate alone", le + LE(u"\xDE00" u"b\nnext"), {u"\uFFFDb", u"next"}, TextEncoding::Utf16Le},
        {"UTF-16 LE: two high surrogates, then a pair", le + LE(u"\xD83D\xD83D\xD83D\xDE00\nnext"), {u"\uFFFD\uFFFD😀", u"next"}, TextEncoding::Utf16Le},
        {"UTF-16 LE: a high surrogate at the file's end", le + LE(u"ok\n\xD83D"), {u"ok", u"\uFFFD"}, TextEncoding::Utf16Le},
        {"UTF-16 BE: a high surrogate and an odd byte at the end", be + BE(u"ok\n\xD83D") + "\xDE", {u"ok", u"\uFFFD\uFFFD"}, TextEncoding::Utf16Be},
        {"UTF-16 LE: an odd byte after the last break", le + LE(u"ok\r\n") + "A", {u"ok", u"\uFFFD"}, TextEncoding::Utf16Le},
        {"UTF-16 BE: a pair kept", be + BE(u"😀\nnext"), {u"😀", u"next"}, TextEncoding::Utf16Be},
        {"only a UTF-16 mark", le, {u""}, TextEncoding::Utf16Le},
        {"a mark inside the text is a character", le + LE(u"\xFEFF" u"a"), {u"\xFEFF" u"a"}, TextEncoding::Utf16Le},
    };
    for (const auto& c : cases)
        for (std::size_t buffer : {1u, 2u, 5u, 4096u}) {
            const Read read = ReadAll(c.bytes, buffer);
            EXPECT_EQ(read.lines, c.lines) << c.name << ", buffer " << buffer << ": " << Printable(read.lines);
            // Damage must not shake the encoding that the mark has set.
            EXPECT_EQ(read.encoding, c.encoding) << c.name;
        }
}

// Without a mark: ASCII until the first byte above 127, then the window from there decides.
TEST(LineReader, TheDecisionWithoutAMark) {
    struct Case {
        const char* name;
        std::string bytes;
        // Counted from the first byte above 127, not from the start of the file.
        std::size_t window;
        std::vector<std::u16string> lines;
        TextEncoding encoding;
    };
    const std::string ascii = "plain\r\ntext\r\n";
    // The window's edge and the file's end are treated differently. With a window of 5, the bytes
    // D0 B6 D0 B6 D0 end in half a letter, yet the text stays UTF-8, because the rest lies beyond
    // the window. In D0 B6 D0 the file itself ends there, so the half letter is an error and the
    // text is read as 1251. Once made, the decision holds: later damage shows as U+FFFD.
    const Case cases[] = {
        {"plain ASCII is never decided", ascii, kUtf8Window, {u"plain", u"text"}, TextEncoding::Ascii},
        {"ASCII with control characters", "a\tb\x01\r\n", kUtf8Window, {u"a\tb\x01"}, TextEncoding::Ascii},
        {"UTF-8 after ASCII", ascii + ToUtf8(u"мир"), kUtf8Window, {u"plain", u"text", u"мир"}, TextEncoding::Utf8},
        {"code page 1251 after ASCII", ascii + "\xEC\xE8\xF0", kUtf8Window, {u"plain", u"text", u"мир"}, TextEncoding::Ansi},
        // One Cyrillic letter in 1251 followed by a byte 80..BF is valid UTF-8; the next word is not.
        {"a 1251 pair that is valid UTF-8, then 1251", "\xD1\x8B\r\n\xEC\xE8\xF0", kUtf8Window,
         {u"С‹", u"мир"}, TextEncoding::Ansi},
        {"UTF-8 damaged past the window", ToUtf8(u"мир\n") + std::string(64, 'x') + "\xD0\n" + ToUtf8(u"ок"), 16,
         {u"мир", std::u16string(64, u'x') + u"\uFFFD", u"ок"}, TextEncoding::Utf8},
        {"1251 past a window of valid UTF-8", ToUtf8(u"мир\n") + std::string(64, 'x') + "\xEC\xE8\xF0", 16,
         {u"мир", std::u16string(64, u'x') + u"\uFFFD\uFFFD\uFFFD"}, TextEncoding::Utf8},
        {"a sequence cut by the window's edge", std::string(1, 'a') + ToUtf8(u"жжжж"), 5, {u"aжжжж"}, TextEncoding::Utf8},
        {"a sequence cut by the file's end", "a\xD0\xB6\xD0", 6, {u"aР¶Р"}, TextEncoding::Ansi},
        {"half a UTF-8 mark", "\xEF\xBB", kUtf8Window, {u"п»"}, TextEncoding::Ansi},
        {"a lone lead byte", "\xC3", kUtf8Window, {u"Г"}, TextEncoding::Ansi},
        {"the first byte above 127 inside a skipped part decides too", "a\x1A\xEC\n\xD0\xB6\n", kUtf8Window,
         {u"a", u"Р¶"}, TextEncoding::Ansi},
    };
    for (const auto& c : cases)
        for (std::size_t buffer : {1u, 3u, 4096u}) {
            const Read read = ReadAll(c.bytes, buffer, c.window);
            EXPECT_EQ(read.lines, c.lines) << c.name << ", buffer " << buffer << ": " << Printable(read.lines);
            EXPECT_EQ(read.encoding, c.encoding) << c.name;
        }
}

// Each open decides afresh: a file rewritten in another encoding between two passes is read in
// its new one.
TEST(LineReader, EachOpenDecidesAgain) {
    std::string file = ToCp1251(u"один\r\nдва\r\n");
    std::vector<std::u16string> shown;
    std::size_t pos = 0;
    auto source = Over(file, pos);
    auto reader = std::make_unique<LineReader>(source, FromCp1251);
    for (int frame = 0; frame < 6; ++frame) {
        shown.push_back(reader->ReadLine());
        if (reader->AtEnd()) {
            // Frames 0 and 1 read the 1251 file. The end at frame 1 puts the UTF-16 one in place,
            // which lasts for frames 2 and 3. The end at frame 3 brings the one-line UTF-8 file,
            // which is then read at frame 4 and again at frame 5.
            file = frame < 3 ? kUtf16LeMark + ToUtf16(u"три\r\nчетыре", true) : ToUtf8(u"пять");
            pos = 0;
            reader = std::make_unique<LineReader>(source, FromCp1251);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"один", u"два", u"три", u"четыре", u"пять", u"пять"}));
}

TEST(LineReader, AReadErrorLeavesTheReaderReadingOn) {
    int calls = 0;
    // One entry for each read: nullptr makes the read fail, and the empty string, which must stay
    // last, is the end of the file. The first read gives line A and the start BC of the next line.
    // The failure then loses BC, and reading goes on with D.
    const char* parts[] = {"A\nBC", nullptr, "D\n", "E", ""};
    LineReader r([&](char* buf, std::size_t cap) -> std::size_t {
        const char* part = parts[calls++];
        if (!part) throw std::runtime_error("read failed");
        std::string s(part);
        // A logic_error is no runtime_error, so the EXPECT_THROW below cannot mistake this slip in
        // the test for the read error it waits for.
        if (s.size() > cap) throw std::logic_error("a part larger than the buffer");
        s.copy(buf, s.size());
        return s.size();
    }, FromCp1251, 4);
    EXPECT_EQ(r.ReadLine(), u"A");
    EXPECT_THROW(r.ReadLine(), std::runtime_error);  // the line it was reading is lost
    EXPECT_EQ(r.ReadLine(), u"D");
    EXPECT_EQ(r.ReadLine(), u"E");
    EXPECT_TRUE(r.AtEnd());
}

// The UTF-8 decoder on its own: every length, and where each kind of damage stops.
TEST(Utf8Decoder, LengthsAndDamage) {
    // For Short and Invalid, length counts the bytes that made a valid beginning, and at least 1
    // for Invalid. A reader can so put one U+FFFD for them and go on with the byte after.
    struct Case { std::string bytes; Utf8Char::Kind kind; char32_t code; std::size_t length; };
    // E4 B8 alone is Short, as one more byte could complete it, but E4 B8 Z is Invalid with length
    // 2, and Z is left to be read on its own. C2 80, E0 A0 80 and F4 8F BF BF sit at the edges of
    // what is allowed. EF BF BD is U+FFFD truly written in the text, so it is Valid and not
    // damage.
    const Case cases[] = {
        {"A", Utf8Char::Valid, U'A', 1},          {"\xD0\x96", Utf8Char::Valid, U'Ж', 2},
        {"\xE4\xB8\xAD", Utf8Char::Valid, U'中', 3}, {"\xF0\x9F\x98\x80", Utf8Char::Valid, U'😀', 4},
        {"\xF4\x8F\xBF\xBF", Utf8Char::Valid, 0x10FFFF, 4}, {"\xEF\xBF\xBD", Utf8Char::Valid, 0xFFFD, 3},
        {"\xC2\x80", Utf8Char::Valid, 0x80, 2},   {"\xE0\xA0\x80", Utf8Char::Valid, 0x800, 3},
        {"", Utf8Char::Short, 0, 0},              {"\xE4\xB8", Utf8Char::Short, 0, 2},
        {"\xF0", Utf8Char::Short, 0, 1},          {"\x80", Utf8Char::Invalid, 0, 1},
        {"\xC1\xBF", Utf8Char::Invalid, 0, 1},    {"\xE0\x9F\x80", Utf8Char::Invalid, 0, 1},
        {"\xED\xBF\xBF", Utf8Char::Invalid, 0, 1}, {"\xF0\x8F\x80\x80", Utf8Char::Invalid, 0, 1},
        {"\xF4\x90\x80\x80", Utf8Char::Invalid, 0, 1}, {"\xE4\xB8Z", Utf8Char::Invalid, 0, 2},
        {"\xF0\x9F\x98Z", Utf8Char::Invalid, 0, 3}, {"\xF8\x88\x80\x80\x80", Utf8Char::Invalid, 0, 1},
    };
    for (const auto& c : cases) {
        const Utf8Char got = DecodeUtf8(c.bytes);
        EXPECT_EQ(got.kind, c.kind) << Printable(FromCp1251(c.bytes));
        EXPECT_EQ(got.length, c.length) << Printable(FromCp1251(c.bytes));
        // The code has a meaning only for a Valid result; the 0 in the other cases is a filler and
        // is not compared.
        if (c.kind == Utf8Char::Valid) {
            EXPECT_EQ(got.code, c.code);
        }
    }
}

TEST(FileErrors, TextsByCode) {
    // A code without a text of its own, 0 included, gives its number. 104 lies between 101 and
    // 106, which do have texts, so choosing by range would fail here.
    const std::pair<int, const wchar_t*> cases[] = {
        {2, L"File not found"},      {3, L"Invalid filename"},     {4, L"Too many open files"},
        {5, L"File access denied"},  {100, L"Read beyond end of file"}, {101, L"Disk full"},
        {106, L"Invalid numeric input"}, {32, L"I/O error 32"},    {104, L"I/O error 104"},
        {0, L"I/O error 0"},         {1117, L"I/O error 1117"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(FileErrorText(code), text) << code;
}

}  // namespace
