// Prints what the boxes of another program's dialog hold: for the visible window titled exactly
// TITLE, one line per control, its ID and its text as the control itself answers (an edit box's
// or a combo box's text, which is no caption and so not what GetWindowText gives from outside).
// Usage: vistrel_fields.exe TITLE
//   ID TEXT   (UTF-8)
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring Answered(HWND control) {
    wchar_t text[512] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &got);
    return text;
}

struct Search {
    const wchar_t* title;
    HWND found = nullptr;
};

BOOL CALLBACK FindTitled(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && Answered(window) == search.title) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK PrintField(HWND control, LPARAM) {
    std::printf("%d %s\n", GetDlgCtrlID(control), Utf8(Answered(control)).c_str());
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) return 2;
    Search search{argv[1]};
    EnumWindows(FindTitled, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return 1;
    EnumChildWindows(search.found, PrintField, 0);
    return 0;
}
