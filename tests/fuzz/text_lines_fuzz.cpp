// The text file's line reader, in two ways.
// Any bytes, read in pieces of any size through a buffer of any size, from a file that may be
// swapped for another version (shorter or longer) between two reads: whatever the reader was
// handed, it decides the encoding as the rule says (a mark; else, from the first byte above
// 127, a window of valid UTF-8 or the ANSI code page), each line it returns is what those
// characters hold between two line ends (CRs dropped, the rest of a line after Ctrl+Z skipped,
// U+FFFD for each damaged sequence), and it stops exactly where the characters end or a Ctrl+Z
// begins a line.
// Valid text, written in UTF-8 (with a mark or without) or UTF-16 (either order, with a mark),
// with LF or CR LF line ends and with or without a final break: the lines come back exactly.
#include "FuzzTarget.h"
#include "core/engine/TextLines.h"

#include <string>
#include <vector>

namespace {

// The fuzz's ANSI code page: one unit per byte. The reader hands it whole lines.
std::u16string Latin1(std::string_view bytes) {
    for (char c : bytes) FUZZ_CHECK(c != '\n' && c != '\r' && c != engine::kCtrlZ);
    std::u16string text;
    for (unsigned char b : bytes) text.push_back(b);
    return text;
}

// How long the UTF-8 character at s[i] is, written apart from the reader's decoder: its
// length when valid; otherwise how many bytes stand for one U+FFFD, and `cut` when the bytes
// end inside a sequence that could still be valid.
std::size_t Utf8Length(const std::string& s, std::size_t i, bool& valid, bool& cut) {
    const unsigned char lead = s[i];
    valid = true, cut = false;
    if (lead < 0x80) return 1;
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    valid = false;
    if (length == 0) return 1;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= s.size()) {
            cut = true;
            return k;
        }
        const unsigned char b = s[i + k];
        if ((b & 0xC0) != 0x80) return k;
        code = code << 6 | (b & 0x3F);
        // After the second byte the sequence's range is known: no overlong form, no surrogate,
        // nothing past U+10FFFF.
        if (k == 1 && ((length == 3 && (code < 0x20 || (code >= 0x360 && code <= 0x37F))) ||
                       (length == 4 && (code < 0x10 || code > 0x10F))))
            return 1;
    }
    valid = true;
    return length;
}

// The characters the reader must find in the bytes it was handed, and the encoding it decides.
std::vector<char32_t> ExpectedChars(const std::string& s, std::size_t window, engine::TextEncoding& encoding) {
    using engine::TextEncoding;
    std::vector<char32_t> chars;
    std::size_t i = 0;
    encoding = TextEncoding::Ascii;
    if (s.compare(0, 3, "\xEF\xBB\xBF") == 0) encoding = TextEncoding::Utf8Mark, i = 3;
    else if (s.compare(0, 2, "\xFF\xFE") == 0) encoding = TextEncoding::Utf16Le, i = 2;
    else if (s.compare(0, 2, "\xFE\xFF") == 0) encoding = TextEncoding::Utf16Be, i = 2;
    if (encoding == TextEncoding::Utf16Le || encoding == TextEncoding::Utf16Be) {
        const bool le = encoding == TextEncoding::Utf16Le;
        auto unit = [&](std::size_t at) -> char32_t {
            const unsigned char a = s[at], b = s[at + 1];
            return le ? (b << 8 | a) : (a << 8 | b);
        };
        for (; i + 1 < s.size(); i += 2) {
            const char32_t u = unit(i);
            if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
                chars.push_back(0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
                i += 2;
            } else {
                chars.push_back(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
            }
        }
        if (i < s.size()) chars.push_back(0xFFFD);
        return chars;
    }
    if (encoding == TextEncoding::Ascii) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) chars.push_back(s[i++]);
        if (i == s.size()) return chars;
        // The window from the first byte above 127: valid UTF-8 up to its edge, where a sequence
        // may be cut, or up to the file's end, where it may not.
        const std::string within = s.substr(i, window);
        const bool fileEnds = s.size() - i <= window;
        encoding = TextEncoding::Utf8;
        for (std::size_t j = 0; j < within.size();) {
            bool valid, cut;
            j += Utf8Length(within, j, valid, cut);
            if ((!valid && !cut) || (cut && fileEnds)) {
                encoding = TextEncoding::Ansi;
                break;
            }
        }
        if (encoding == TextEncoding::Ansi) {
            for (; i < s.size(); ++i) chars.push_back(static_cast<unsigned char>(s[i]));
            return chars;
        }
    }
    while (i < s.size()) {
        bool valid, cut;
        const std::size_t n = Utf8Length(s, i, valid, cut);
        if (valid) {
            const unsigned char lead = s[i];
            char32_t code = n == 1 ? lead : lead & (0x7F >> n);
            for (std::size_t k = 1; k < n; ++k) code = code << 6 | (s[i + k] & 0x3F);
            chars.push_back(code);
        } else {
            chars.push_back(0xFFFD);
        }
        i += n;
    }
    return chars;
}

std::u16string Utf16(const std::vector<char32_t>& chars) {
    std::u16string text;
    for (char32_t c : chars) {
        if (c < 0x10000) {
            text.push_back(static_cast<char16_t>(c));
        } else {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return text;
}

// The lines those characters hold.
std::vector<std::u16string> ExpectedLines(const std::vector<char32_t>& s) {
    std::vector<std::u16string> lines;
    std::size_t i = 0;
    do {
        std::vector<char32_t> line;
        while (i < s.size()) {
            const char32_t c = s[i++];
            if (c == '\n') break;
            if (c == '\r') continue;
            if (c == engine::kCtrlZ) {
                while (i < s.size() && s[i++] != '\n') {
                }
                break;
            }
            line.push_back(c);
        }
        lines.push_back(Utf16(line));
    } while (i < s.size() && s[i] != static_cast<char32_t>(engine::kCtrlZ));
    return lines;
}

int AnyBytes(fuzz::Input& in) {
    const std::size_t bufferSize = in.Take<std::uint8_t>() % 70;  // 0 stands for the usual 4096
    const std::size_t window = in.Take<std::uint8_t>() % 40;       // 0 stands for the usual window
    const std::uint8_t pieceSeed = in.Take<std::uint8_t>();
    const std::size_t swapAtRead = in.Take<std::uint8_t>() % 16;  // 0: the file never changes
    const std::size_t firstLength = in.Take<std::uint16_t>();
    const std::uint8_t* first = nullptr;
    const std::size_t firstSize = in.TakeBytes(firstLength, first);
    const std::uint8_t* second = nullptr;
    const std::size_t secondSize = in.TakeBytes(in.Left(), second);

    std::string handed;  // every byte the reader was given, in order
    std::size_t offset = 0, reads = 0;
    std::uint32_t state = pieceSeed * 2654435761u + 1;
    engine::ByteSource source = [&](char* buffer, std::size_t capacity) -> std::size_t {
        ++reads;
        const bool swapped = swapAtRead != 0 && reads > swapAtRead;
        const std::uint8_t* file = swapped ? second : first;
        const std::size_t fileSize = swapped ? secondSize : firstSize;
        if (offset >= fileSize) return 0;
        state = state * 1103515245u + 12345u;
        std::size_t n = 1 + (state >> 16) % capacity;  // a short read now and then, as a pipe gives
        if (n > fileSize - offset) n = fileSize - offset;
        for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>(file[offset + i]);
        handed.append(buffer, n);
        offset += n;
        return n;
    };
    const std::size_t usedWindow = window == 0 ? engine::kUtf8Window : std::max<std::size_t>(window, 4);
    engine::LineReader reader(source, Latin1, bufferSize == 0 ? 4096 : bufferSize, usedWindow);

    std::vector<std::u16string> lines;
    do {
        lines.push_back(reader.ReadLine());
        FUZZ_CHECK(lines.size() <= firstSize + secondSize + 1);
    } while (!reader.AtEnd());
    engine::TextEncoding expected;
    const std::vector<char32_t> chars = ExpectedChars(handed, usedWindow, expected);
    FUZZ_CHECK(lines == ExpectedLines(chars));
    // An undecided file decides nothing that its lines could show.
    FUZZ_CHECK(reader.Encoding() == expected || reader.Encoding() == engine::TextEncoding::Ascii);
    for (const std::u16string& line : lines)
        FUZZ_CHECK(line.find_first_of(u"\r\n\x1A") == std::u16string::npos);
    // Past the end the reader stays at the end and gives empty lines.
    FUZZ_CHECK(reader.AtEnd());
    return 0;
}

// Valid text of the fuzzer's characters and lines, written in one of the Unicode encodings.
int ValidText(fuzz::Input& in) {
    const std::uint8_t how = in.Take<std::uint8_t>();
    const int encoding = how % 4;  // UTF-8, UTF-8 with mark, UTF-16 LE, UTF-16 BE
    const bool finalBreak = how & 4;
    const std::size_t bufferSize = 1 + in.Take<std::uint8_t>() % 64;
    const std::size_t window = 4 + in.Take<std::uint8_t>() % 64;
    std::vector<std::u16string> lines(1);
    std::vector<bool> crlf(1, false);
    while (in.Left() >= 3) {
        char32_t c = (in.Take<std::uint8_t>() | in.Take<std::uint8_t>() << 8 | in.Take<std::uint8_t>() << 16) % 0x110000;
        if (c >= 0xD800 && c <= 0xDFFF) c -= 0x800;  // no surrogate code points
        if (c == 0x10FFFE || c == 0x10FFFD) {        // line ends, written either way
            crlf.back() = c == 0x10FFFE;
            lines.emplace_back();
            crlf.push_back(false);
            continue;
        }
        if (c == '\n' || c == '\r' || c == static_cast<char32_t>(engine::kCtrlZ)) c = 'x';
        // A mark's character at the start of a file without one would be taken for the mark.
        if (c == 0xFEFF && encoding == 0 && lines.size() == 1 && lines[0].empty()) c = 'x';
        lines.back() += Utf16({c});
    }
    std::u16string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalBreak || (lines[i].empty() && lines.size() > 1))
            text += crlf[i] ? u"\r\n" : u"\n";
    }
    std::string bytes;
    if (encoding <= 1) {
        if (encoding == 1) bytes = "\xEF\xBB\xBF";
        std::vector<char32_t> chars;
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF) c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            if (c < 0x80) bytes += static_cast<char>(c);
            else if (c < 0x800) bytes += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
            else if (c < 0x10000)
                bytes += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
            else
                bytes += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
                          static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
    } else {
        const bool le = encoding == 2;
        bytes = le ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : text) {
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            bytes += le ? std::string{lo, hi} : std::string{hi, lo};
        }
    }
    std::size_t offset = 0;
    engine::LineReader reader([&](char* buffer, std::size_t capacity) -> std::size_t {
        const std::size_t n = std::min({capacity, bytes.size() - offset, std::size_t{1} + offset % 5});
        bytes.copy(buffer, n, offset);
        offset += n;
        return n;
    }, Latin1, bufferSize, window);
    std::vector<std::u16string> read;
    do {
        read.push_back(reader.ReadLine());
        FUZZ_CHECK(read.size() <= lines.size());
    } while (!reader.AtEnd());
    FUZZ_CHECK(read == lines);
    FUZZ_CHECK(reader.Encoding() != engine::TextEncoding::Ansi);
    return 0;
}

}  // namespace

VISTREL_FUZZ_TARGET(text_lines_fuzz) {
    fuzz::Input in(data, size);
    return in.Take<std::uint8_t>() % 4 == 3 ? ValidText(in) : AnyBytes(in);
}
