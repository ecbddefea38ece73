// The text file the text frame takes its lines from: open from Start to Stop, shared for
// reading only, rewound after its last line.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "Paths.h"
#include "../core/engine/FileErrors.h"
#include "../core/engine/TextLines.h"

#include <memory>
#include <string>

namespace engine {

class TextFile {
public:
    // Opens at the start; a failure is thrown with the file error texts and the file is closed.
    void Open(const std::wstring& path);
    bool IsOpen() const { return static_cast<bool>(file_); }
    void Close();

    // Both fail with I/O error 104 while the file is not open. A line comes decoded in the
    // encoding decided when the file was opened.
    std::wstring ReadLine();
    bool AtEnd();
    // Closes and opens the file again at its start, deciding its encoding afresh (it may have
    // been rewritten meanwhile); a failure leaves it closed.
    void Rewind();

    // The system call that opens the file; tests replace it to make the reopen fail.
    using CreateFileFn = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                         DWORD, HANDLE);
    static CreateFileFn CreateFileCall;

private:
    void RequireOpen() const;
    std::wstring path_;
    ui::UniqueFile file_;
    std::unique_ptr<LineReader> reader_;
};

}  // namespace engine
