// One fuzz target per source file. Built with -DVISTREL_FUZZ_ENTRY the file is a libFuzzer
// program; otherwise its entry joins a table that the native tests replay every corpus file
// through, so that whatever the fuzzer once found stays found.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>

namespace fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

inline std::map<std::string, Entry>& Targets() {
    static std::map<std::string, Entry> targets;
    return targets;
}

inline bool Register(const char* name, Entry entry) {
    Targets()[name] = entry;
    return true;
}

// A property that does not hold: the fuzzer stops on it; the replay reports it as a failure.
[[noreturn]] inline void Failed(const char* what, const char* file, int line) {
#ifdef VISTREL_FUZZ_ENTRY
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
#else
    throw std::logic_error(std::string(file) + ":" + std::to_string(line) + ": property failed: " + what);
#endif
}

// Takes the fuzzer's bytes front to back as the values a target needs; 0 once they run out.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <class T>
    T Take() {
        T value{};
        unsigned char* out = reinterpret_cast<unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof(T) && pos_ < size_; ++i) out[i] = data_[pos_++];
        return value;
    }
    bool TakeBool() { return Take<std::uint8_t>() & 1; }
    // At most n bytes, as a span of the input.
    std::size_t TakeBytes(std::size_t n, const std::uint8_t*& bytes) {
        if (n > size_ - pos_) n = size_ - pos_;
        bytes = data_ + pos_;
        pos_ += n;
        return n;
    }
    std::size_t Left() const { return size_ - pos_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace fuzz

#define FUZZ_CHECK(condition) \
    do {                                                          \
        if (!(condition)) ::fuzz::Failed(#condition, __FILE__, __LINE__); \
    } while (0)

#ifdef VISTREL_FUZZ_ENTRY
#define VISTREL_FUZZ_TARGET(name) \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#else
#define VISTREL_FUZZ_TARGET(name)                                                      \
    static int name##_entry(const std::uint8_t* data, std::size_t size);                  \
    [[maybe_unused]] static const bool name##_registered = ::fuzz::Register(#name, &name##_entry); \
    static int name##_entry(const std::uint8_t* data, std::size_t size)
#endif
