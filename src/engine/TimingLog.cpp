/*
 * Appends frame records to a log file, throwing the file error text when a call fails.
 */
#include "TimingLog.h"

#include "../core/ui/ErrorText.h"
#include "../core/engine/FileErrors.h"

namespace engine {

namespace {
[[noreturn]] void Fail() { throw ui::Error(FileErrorText(static_cast<int>(GetLastError()))); }
}  // namespace

// Append access alone puts each write at the file's end; others may read the log meanwhile but not
// write it.
TimingLog::TimingLog(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr)) {
    if (!file_) Fail();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.Get(), &size)) Fail();
    // OPEN_ALWAYS also opens an existing log, so only an empty one gets the header.
    if (size.QuadPart == 0) Append(TimingLogHeader());
}

void TimingLog::Write(const FrameRecord& record) { Append(TimingLogLine(record)); }

void TimingLog::Append(const std::string& bytes) {
    DWORD written = 0;
    if (!WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        Fail();
}

}  // namespace engine
