// Reading a text file line by line, as the text frame takes its lines. Portable: the bytes come
// from a source the caller supplies.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Fills up to `capacity` bytes and returns how many; 0 at the end. Failures are thrown.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;

constexpr char kCtrlZ = 26;

class LineReader {
public:
    explicit LineReader(ByteSource source, std::size_t bufferSize = 4096);

    // The bytes up to the next LF, without it; CRs are dropped (so CR LF ends a line too);
    // a Ctrl+Z ends the line and the rest of that line is skipped. Bytes are not converted.
    std::string ReadLine();
    // No byte follows, or the next one is Ctrl+Z.
    bool AtEnd();

private:
    bool Fill();  // false at the end of the source
    ByteSource source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0, len_ = 0;
    bool ended_ = false;
};

// The text of a file error by the system's error code.
std::wstring FileErrorText(int code);

// The code reported for a text file that is not open for reading.
constexpr int kFileNotOpenForInput = 104;

}  // namespace engine
