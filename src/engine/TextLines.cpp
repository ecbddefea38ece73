/*
 * Cuts a stream of bytes into lines through a buffer that Fill reloads once it is used up, and
 * words file error codes.
 */
#include "TextLines.h"

namespace engine {

// A buffer of 0 bytes would make the first read return 0, which means the end, so it becomes 1.
LineReader::LineReader(ByteSource source, std::size_t bufferSize)
    : source_(std::move(source)), buffer_(bufferSize == 0 ? 1 : bufferSize) {}

// True means buffer_[pos_] can be read; once the end is seen the source is not asked again.
bool LineReader::Fill() {
    if (pos_ < len_) return true;
    if (ended_) return false;
    std::size_t n = source_(buffer_.data(), buffer_.size());  // a failure keeps the old state
    pos_ = 0;
    len_ = n;
    if (len_ == 0) ended_ = true;
    return len_ != 0;
}

std::string LineReader::ReadLine() {
    std::string line;
    while (Fill()) {
        char c = buffer_[pos_++];
        if (c == '\n') return line;
        if (c == '\r') continue;
        // "ab", Ctrl+Z, "cd", LF, "ef" gives "ab", then "ef".
        if (c == kCtrlZ) {
            // The rest of this line is skipped, its line break included.
            while (Fill()) {
                if (buffer_[pos_++] == '\n') break;
            }
            return line;
        }
        line.push_back(c);
    }
    return line;
}

// Fill runs first so that the byte looked at exists; nothing is consumed.
bool LineReader::AtEnd() { return !Fill() || buffer_[pos_] == kCtrlZ; }

std::wstring FileErrorText(int code) {
    switch (code) {
    case 2: return L"File not found";
    case 3: return L"Invalid filename";
    case 4: return L"Too many open files";
    case 5: return L"File access denied";
    case 100: return L"Read beyond end of file";
    case 101: return L"Disk full";
    case 106: return L"Invalid numeric input";
    default: return L"I/O error " + std::to_wstring(code);
    }
}

}  // namespace engine
