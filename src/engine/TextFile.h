// The text file the text frame takes its lines from: open from Start to Stop, shared for
// reading only, rewound after its last line.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "Paths.h"
#include "../core/engine/FileErrors.h"
#include "../core/engine/TextLines.h"
#include "../core/ui/SystemCalls.h"

#include <memory>
#include <string>

namespace engine {

// The system call that opens the file (see SystemCalls.h); tests make the reopen fail.
class TextFileCalls {
public:
    virtual ~TextFileCalls() = default;
    virtual HANDLE Open(LPCWSTR path, DWORD access, DWORD share, DWORD disposition, DWORD flags) = 0;
    static TextFileCalls& System();
};
class SystemTextFileCalls : public TextFileCalls {
public:
    HANDLE Open(LPCWSTR path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override;
};

class TextFile {
public:
    explicit TextFile(ui::SystemCalls<TextFileCalls> calls = {}) : calls_(calls) {}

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

private:
    void RequireOpen() const;
    ui::SystemCalls<TextFileCalls> calls_;
    std::wstring path_;
    ui::UniqueFile file_;
    std::unique_ptr<LineReader> reader_;
};

}  // namespace engine
