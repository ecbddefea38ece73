// The text file's line reader on any bytes, read in pieces of any size through a buffer of any
// size, from a file that may be swapped for another version (shorter or longer) between two
// reads. Whatever the reader was handed, each line it returns is what those bytes hold between
// two line ends (CRs dropped, the rest of a line after Ctrl+Z skipped), and it stops exactly
// where the bytes end or a Ctrl+Z begins a line.
#include "FuzzTarget.h"
#include "engine/TextLines.h"

#include <string>
#include <vector>

namespace {

// The lines the reader must give for the bytes it was handed, one byte at a time.
std::vector<std::string> ExpectedLines(const std::string& s) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    do {
        std::string line;
        while (i < s.size()) {
            const char c = s[i++];
            if (c == '\n') break;
            if (c == '\r') continue;
            if (c == engine::kCtrlZ) {
                while (i < s.size() && s[i++] != '\n') {
                }
                break;
            }
            line.push_back(c);
        }
        lines.push_back(line);
    } while (i < s.size() && s[i] != engine::kCtrlZ);
    return lines;
}

}  // namespace

VISTREL_FUZZ_TARGET(text_lines_fuzz) {
    fuzz::Input in(data, size);
    const std::size_t bufferSize = in.Take<std::uint8_t>() % 70;  // 0 stands for the usual 4096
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
    engine::LineReader reader(source, bufferSize == 0 ? 4096 : bufferSize);

    std::vector<std::string> lines;
    do {
        lines.push_back(reader.ReadLine());
        FUZZ_CHECK(lines.size() <= firstSize + secondSize + 1);
    } while (!reader.AtEnd());
    FUZZ_CHECK(lines == ExpectedLines(handed));
    for (const std::string& line : lines)
        FUZZ_CHECK(line.find_first_of(std::string("\r\n") + engine::kCtrlZ) == std::string::npos);
    // Past the end the reader stays at the end and gives empty lines.
    FUZZ_CHECK(reader.AtEnd());
    return 0;
}
