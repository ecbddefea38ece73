// Reading a text file line by line, as the text frame takes its lines. Portable: the bytes come
// from a source the caller supplies, and the ANSI code page from a function it supplies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fills up to `capacity` bytes and returns how many; 0 at the end. Failures are thrown.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;
// The system's ANSI code page: one line's bytes as wide text.
using AnsiDecoder = std::function<std::u16string(std::string_view bytes)>;

constexpr char kCtrlZ = 26;

// How a file's bytes are read as text. A byte-order mark says UTF-8 or UTF-16 and is not part
// of the text. Without one the file is plain ASCII until its first byte above 127; from there
// the next kUtf8Window bytes (or the rest of a shorter file) decide: valid UTF-8 makes the file
// UTF-8, anything else the ANSI code page.
enum class TextEncoding { Ascii, Ansi, Utf8, Utf8Mark, Utf16Le, Utf16Be };

// Enough text to tell UTF-8 from the ANSI code pages (a Cyrillic or Greek word in one of those
// is invalid UTF-8 by its second letter), and little enough to cost nothing at a rewind.
constexpr std::size_t kUtf8Window = 64 * 1024;

// The replacement character shown for a sequence the file's encoding does not allow.
constexpr char16_t kReplacement = u'\xFFFD';

class LineReader {
public:
    LineReader(ByteSource source, AnsiDecoder fromAnsi, std::size_t bufferSize = 4096,
               std::size_t utf8Window = kUtf8Window);

    // The characters up to the next line feed, without it; carriage returns are dropped (so
    // CR LF ends a line too); a Ctrl+Z ends the line and the rest of that line is skipped. The
    // text is decoded once, here, in the file's encoding; an invalid sequence gives U+FFFD.
    std::u16string ReadLine();
    // No character follows, or the next one is Ctrl+Z.
    bool AtEnd();
    // The encoding as far as it has been decided: Ascii until the first byte above 127 of a
    // file without a mark.
    TextEncoding Encoding() const { return encoding_; }

private:
    // One character: a code point, a raw byte of the ANSI code page, or nothing at the end.
    struct Char {
        enum Kind { End, Code, AnsiByte } kind = End;
        char32_t value = 0;
    };
    void Begin();                      // reads the mark, once
    bool Ensure(std::size_t count);    // at least count bytes ahead, unless the source ends
    Char Look(std::size_t& length);    // the next character and its length in bytes, not taken
    Char Next();
    void Decide();                     // at the first byte above 127 of a file without a mark

    ByteSource source_;
    AnsiDecoder fromAnsi_;
    std::size_t window_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false, begun_ = false;
    TextEncoding encoding_ = TextEncoding::Ascii;
};

// One character of UTF-8 at the start of `bytes`: Valid with its code point and length; Short
// when the bytes end inside a sequence that could still be valid; Invalid with the length of
// its longest valid beginning (at least 1), which stands for one U+FFFD.
struct Utf8Char {
    enum Kind { Valid, Short, Invalid } kind;
    char32_t code;
    std::size_t length;
};
Utf8Char DecodeUtf8(std::string_view bytes);

}  // namespace engine
