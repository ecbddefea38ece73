// Prints what another program's window says, one text a line in UTF-8: its title, then the text
// of each visible control in the order of the window tree. The window is the first visible one
// whose title begins with TITLE: a wizard adds each page's own part to its title. With --click ID it then clicks that
// control as a user would (1 is a wizard's Next, 2 its Cancel). The package checks read the
// installer's pages with it: their controls are no windows of the X screen.
// Usage: vistrel_texts.exe TITLE [--click ID]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void printLine(const std::wstring& text) {
    if (!text.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                             nullptr, nullptr);
        std::string bytes(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                            nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    }
    std::fputc('\n', stdout);
}

std::wstring windowText(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

struct Search {
    const wchar_t* title;
    HWND found = nullptr;
};

BOOL CALLBACK findTitled(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && windowText(window).starts_with(search.title)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK printVisible(HWND control, LPARAM) {
    if (IsWindowVisible(control)) {
        const std::wstring text = windowText(control);
        if (!text.empty()) printLine(text);
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && !(argc == 4 && std::wcscmp(argv[2], L"--click") == 0)) return 2;
    Search search{argv[1]};
    EnumWindows(findTitled, reinterpret_cast<LPARAM>(&search));
    HWND window = search.found;
    if (!window) return 1;
    printLine(windowText(window));
    EnumChildWindows(window, printVisible, 0);
    std::fflush(stdout);
    if (argc == 4) {
        HWND control = GetDlgItem(window, static_cast<int>(std::wcstol(argv[3], nullptr, 0)));
        if (!control || !PostMessageW(control, BM_CLICK, 0, 0)) return 1;
    }
    return 0;
}
