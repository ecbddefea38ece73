// The timing log a user asks for on the command line: one CSV line per frame, appended.
#pragma once
#include "../ui/Handles.h"
#include "../core/engine/FrameTiming.h"

#include <string>

namespace engine {

class TimingLog {
public:
    // Opens (or makes) the file for appending; a new or empty file gets the header. Fails with
    // the file error's text.
    explicit TimingLog(const std::wstring& path);
    // Appends one frame's line; fails with the file error's text.
    void Write(const FrameRecord& record);

private:
    void Append(const std::string& bytes);
    ui::UniqueFile file_;
};

}  // namespace engine
