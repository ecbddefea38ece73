// Prints what another program's windows say, one text a line in UTF-8: for each visible window
// whose title begins with TITLE (a wizard adds each page's own part to its title, and its message
// boxes bear its title), the title, then the text of each visible control in the order of the
// window tree. With --click ID it then clicks that control of the first such window that has one,
// as a user would (1 is a wizard's Next, 2 its Cancel). The package checks read the installer's
// pages with it: their controls are no windows of the X screen.
// Usage: vistrel_texts.exe TITLE [--click ID]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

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
    std::vector<HWND> found;
};

BOOL CALLBACK findTitled(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && windowText(window).starts_with(search.title)) search.found.push_back(window);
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
    if (search.found.empty()) return 1;
    for (HWND window : search.found) {
        printLine(windowText(window));
        EnumChildWindows(window, printVisible, 0);
    }
    std::fflush(stdout);
    if (argc == 4) {
        const int id = static_cast<int>(std::wcstol(argv[3], nullptr, 0));
        for (HWND window : search.found) {
            if (HWND control = GetDlgItem(window, id)) return PostMessageW(control, BM_CLICK, 0, 0) ? 0 : 1;
        }
        return 1;
    }
    return 0;
}
