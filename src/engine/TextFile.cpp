/*
 * Keeps one text file open and hands out its lines: a LineReader pulls bytes from the file handle
 * through a callback and cuts them into lines. Open must succeed first, since ReadLine, AtEnd and
 * Rewind throw code 104 while no file is held.
 */
#include "TextFile.h"

#include "../ui/AnsiText.h"
#include "../core/ui/ErrorText.h"

namespace engine {

HANDLE SystemTextFileCalls::Open(LPCWSTR path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}

TextFileCalls& TextFileCalls::System() {
    static SystemTextFileCalls calls;
    return calls;
}

namespace {
[[noreturn]] void ThrowFileError(DWORD code) {
    throw ui::Error(FileErrorText(static_cast<int>(code)));
}
}  // namespace

void TextFile::Open(const std::wstring& path) {
    Close();
    // Rewind passes path_ itself, so this can be a self-assignment, which leaves the string as it
    // was.
    path_ = path;
    ui::UniqueFile file(
        calls_->Open(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
    if (!file) ThrowFileError(GetLastError());
    file_ = std::move(file);
    HANDLE h = file_.Get();
    reader_ = std::make_unique<LineReader>([h](char* buf, std::size_t cap) -> std::size_t {
        DWORD got = 0;
        // At the end of the file the read succeeds with got at 0, which the reader takes as the
        // end.
        if (!ReadFile(h, buf, static_cast<DWORD>(cap), &got, nullptr)) ThrowFileError(GetLastError());
        return got;
    }, [](std::string_view bytes) {
        const std::wstring text = ui::FromAnsi(std::string(bytes));
        return std::u16string(text.begin(), text.end());
    });
}

void TextFile::Close() {
    // The reader goes first because its callback holds the raw handle that the next line closes.
    reader_.reset();
    file_.Reset();
}

void TextFile::RequireOpen() const {
    if (!file_) ThrowFileError(kFileNotOpenForInput);
}

std::wstring TextFile::ReadLine() {
    RequireOpen();
    const std::u16string line = reader_->ReadLine();
    return std::wstring(line.begin(), line.end());
}

bool TextFile::AtEnd() {
    RequireOpen();
    return reader_->AtEnd();
}

void TextFile::Rewind() {
    RequireOpen();
    Open(path_);
}

}  // namespace engine
