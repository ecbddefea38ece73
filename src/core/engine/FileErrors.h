// The failures of reading and writing a file, by the system's error code.
#pragma once
#include <string>

namespace engine {

// The text of a file error by the system's error code.
std::wstring FileErrorText(int code);

// The code reported for a text file that is not open for reading.
constexpr int kFileNotOpenForInput = 104;

}  // namespace engine
