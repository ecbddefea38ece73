/*
 * Splits a stream of bytes into UTF-16 lines, finding out the encoding on the way. ReadLine and
 * AtEnd first have Begin look for a byte order mark; after that Look decodes the character at pos_
 * and Next also steps past it. Ensure refills the buffer beneath them all. Without a mark, the
 * first byte above 7F makes Decide settle on UTF-8 or ANSI, and that choice holds for the rest of
 * the stream.
 */
#include "TextLines.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Code points from U+10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
// D83D and DE00.
void AppendUtf16(std::u16string& text, char32_t code) {
    if (code < 0x10000) {
        text.push_back(static_cast<char16_t>(code));
    } else {
        code -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    }
}
}  // namespace

// The length of an Invalid result leaves out the byte that broke the sequence, so that byte is
// read afresh: E2 82 41 is invalid with length 2, and the 41 then stands as a letter. Short means
// the bytes present fit but more are needed.
Utf8Char DecodeUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    if (n == 0) return {Utf8Char::Short, 0, 0};
    const unsigned char lead = s[0];
    if (lead < 0x80) return {Utf8Char::Valid, lead, 1};
    // The ranges of the second byte that keep a sequence short-form, below U+110000 and off the
    // surrogates; every later byte is 80..BF.
    std::size_t need;
    char32_t code;
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only spell values below 80 in two bytes, and F5 and above would pass
    // U+10FFFF, so both fall through to Invalid, as does a stray 80..BF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2, code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3, code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {Utf8Char::Invalid, 0, 1};
    }
    for (std::size_t i = 1; i <= need; ++i) {
        if (i >= n) return {Utf8Char::Short, 0, i};
        const unsigned char b = s[i];
        if (b < low || b > high) return {Utf8Char::Invalid, 0, i};
        low = 0x80, high = 0xBF;
        // Each later byte adds six bits: E2 82 AC goes from 2 to 82 to 20AC.
        code = (code << 6) | (b & 0x3F);
    }
    return {Utf8Char::Valid, code, need + 1};
}

LineReader::LineReader(ByteSource source, AnsiDecoder fromAnsi, std::size_t bufferSize,
                       std::size_t utf8Window)
    : source_(std::move(source)),
      fromAnsi_(std::move(fromAnsi)),
      window_(std::max<std::size_t>(utf8Window, 4)),  // the first sequence fits whole
      buffer_(bufferSize == 0 ? 1 : bufferSize) {}

// Makes count unread bytes available from pos_, and returns false only when the source ends first.
// It may move or resize the buffer, so pointers into it must be taken again after a call.
bool LineReader::Ensure(std::size_t count) {
    while (len_ - pos_ < count && !ended_) {
        // Past this check there is at least one free byte after len_, so the source is not asked
        // for zero bytes, whose answer of 0 would be taken for the end.
        if (buffer_.size() - pos_ < count) {
            std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
            len_ -= pos_;
            pos_ = 0;
            if (buffer_.size() < count) buffer_.resize(count);
        }
        // A failure is thrown before anything changes; the reader reads on at the next call.
        const std::size_t n = source_(buffer_.data() + len_, buffer_.size() - len_);
        if (n == 0) ended_ = true;
        len_ += n;
    }
    return len_ - pos_ >= count;
}

void LineReader::Begin() {
    if (begun_) return;
    Ensure(3);
    const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data() + pos_);
    const std::size_t have = len_ - pos_;
    if (have >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        encoding_ = TextEncoding::Utf8Mark, pos_ += 3;
    } else if (have >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding_ = TextEncoding::Utf16Le, pos_ += 2;
    } else if (have >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding_ = TextEncoding::Utf16Be, pos_ += 2;
    }
    // Set last, so that if the source throws above, the next call looks for the mark again.
    begun_ = true;
}

// Runs with pos_ on the first byte above 7F and judges up to window_ bytes from there; one bad
// sequence is enough for ANSI.
void LineReader::Decide() {
    // One byte past the window tells a sequence cut by the window from one cut by the file's end.
    Ensure(window_ + 1);
    const std::size_t have = len_ - pos_;
    std::string_view rest(buffer_.data() + pos_, std::min(have, window_));
    const bool fileEnds = have <= window_;
    encoding_ = TextEncoding::Utf8;
    while (!rest.empty()) {
        const Utf8Char c = DecodeUtf8(rest);
        if (c.kind == Utf8Char::Invalid || (c.kind == Utf8Char::Short && fileEnds)) {
            encoding_ = TextEncoding::Ansi;
            return;
        }
        // Cut by the window with everything before it valid, so UTF-8 stands.
        if (c.kind == Utf8Char::Short) return;
        rest.remove_prefix(c.length);
    }
}

// Leaves pos_ alone but may refill the buffer and settle encoding_. At the end length stays 0, so
// Next can be called there again without moving.
LineReader::Char LineReader::Look(std::size_t& length) {
    length = 0;
    switch (encoding_) {
    case TextEncoding::Ascii:
    case TextEncoding::Ansi:
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Mark: {
        if (!Ensure(1)) return {};
        const auto b = static_cast<unsigned char>(buffer_[pos_]);
        if (b < 0x80) {
            length = 1;
            return {encoding_ == TextEncoding::Ansi ? Char::AnsiByte : Char::Code, b};
        }
        if (encoding_ == TextEncoding::Ascii) Decide();
        // Tested after Decide, which may just have changed encoding_ to Ansi.
        if (encoding_ == TextEncoding::Ansi) {
            length = 1;
            return {Char::AnsiByte, b};
        }
        Ensure(4);
        const Utf8Char c = DecodeUtf8({buffer_.data() + pos_, std::min<std::size_t>(len_ - pos_, 4)});
        length = c.kind == Utf8Char::Short ? len_ - pos_ : c.length;  // short only at the end
        return {Char::Code, c.kind == Utf8Char::Valid ? c.code : kReplacement};
    }
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const bool little = encoding_ == TextEncoding::Utf16Le;
        auto unitAt = [&](std::size_t at) -> char32_t {
            const auto a = static_cast<unsigned char>(buffer_[pos_ + at]);
            const auto b = static_cast<unsigned char>(buffer_[pos_ + at + 1]);
            return little ? (b << 8 | a) : (a << 8 | b);
        };
        if (!Ensure(2)) {
            if (len_ == pos_) return {};
            length = len_ - pos_;  // an odd last byte
            return {Char::Code, kReplacement};
        }
        const char32_t unit = unitAt(0);
        length = 2;
        if (IsLowSurrogate(unit)) return {Char::Code, kReplacement};
        if (!IsHighSurrogate(unit)) return {Char::Code, unit};
        if (Ensure(4)) {
            const char32_t next = unitAt(2);
            if (IsLowSurrogate(next)) {
                length = 4;
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                return {Char::Code, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00)};
            }
        }
        return {Char::Code, kReplacement};  // the next unit is read on its own
    }
    }
    return {};
}

LineReader::Char LineReader::Next() {
    std::size_t length = 0;
    const Char c = Look(length);
    pos_ += length;
    return c;
}

std::u16string LineReader::ReadLine() {
    Begin();
    // While the file is still ASCII both forms grow; the decision picks one.
    std::u16string line;
    std::string bytes;
    for (Char c = Next(); c.kind != Char::End; c = Next()) {
        if (c.value == '\n') break;
        // Dropped wherever it stands, so CR LF ends a line just as LF does, and a lone CR does
        // not.
        if (c.value == '\r') continue;
        if (c.value == static_cast<char32_t>(kCtrlZ)) {
            // The rest of this line is skipped, its line break included.
            for (Char s = Next(); s.kind != Char::End && s.value != '\n'; s = Next()) {
            }
            break;
        }
        if (c.kind == Char::AnsiByte || encoding_ == TextEncoding::Ascii)
            bytes.push_back(static_cast<char>(c.value));
        if (c.kind == Char::Code) AppendUtf16(line, c.value);
    }
    // If the encoding is settled in mid-line, the form returned already holds the characters
    // before that point. ANSI bytes are converted as a whole line, so a character of several bytes
    // reaches the decoder in one piece.
    if (encoding_ != TextEncoding::Ansi) return line;
    return bytes.empty() ? std::u16string() : fromAnsi_(bytes);
}

// Only looks, so the next ReadLine still gets the character. A kCtrlZ ends the text only at the
// start of a line; after other characters it just cuts that line short, and reading goes on with
// the next one.
bool LineReader::AtEnd() {
    Begin();
    std::size_t length = 0;
    const Char c = Look(length);
    return c.kind == Char::End || c.value == static_cast<char32_t>(kCtrlZ);
}

}  // namespace engine
