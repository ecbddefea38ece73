// What a picture costs in memory, and whether the process has room for it.
#pragma once
#include <cstdint>

namespace engine {

// Bytes of an uncompressed width x height picture at bits per pixel, rows padded to 4 bytes.
std::uint64_t PictureBytes(std::uint64_t width, std::uint64_t height, unsigned bits);

// What is left of the process's memory: commit (memory plus page file) and address space.
struct MemoryRoom {
    std::uint64_t commit = 0;
    std::uint64_t address = 0;
};
// Whether a picture of this many bytes may be asked for: under 2 GiB (what the system's bitmap
// calls take), and leaving a working reserve in both kinds of room.
bool PictureFits(std::uint64_t bytes, MemoryRoom room);

}  // namespace engine
