// Prints what another program's windows say, one text a line in UTF-8: for each visible window
// whose title begins with TITLE (a wizard adds each page's own part to its title, and its message
// boxes bear its title), the title, then the text of each visible control in the order of the
// window tree, and of a tree view each item's text. With --click ID it then clicks that control of the first such window that has one,
// as a user would (1 is a wizard's Next, 2 its Cancel). The package checks read the installer's
// pages with it: their controls are no windows of the X screen.
// Usage: vistrel_texts.exe TITLE [--click ID]
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <memory>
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

struct CloseHandleDeleter {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, CloseHandleDeleter>;

// Memory in another process, for a message whose answer is written through a pointer.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size)
        : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE)) {}
    ~RemoteBuffer() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    char* address() const { return static_cast<char*>(address_); }

private:
    HANDLE process_;
    void* address_;
};

// A tree view's items live in its own process: each is asked for into memory there.
void printTreeItems(HWND tree) {
    DWORD processId = 0;
    GetWindowThreadProcessId(tree, &processId);
    const UniqueHandle process(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
    if (!process) return;
    constexpr int kTextMax = 256;
    const RemoteBuffer remote(process.get(), sizeof(TVITEMW) + kTextMax * sizeof(wchar_t));
    if (!remote.address()) return;
    auto* remoteText = reinterpret_cast<wchar_t*>(remote.address() + sizeof(TVITEMW));
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextVisible(tree, item)) {
        TVITEMW request{};
        request.mask = TVIF_TEXT;
        request.hItem = item;
        request.pszText = remoteText;
        request.cchTextMax = kTextMax;
        wchar_t text[kTextMax] = {};
        if (WriteProcessMemory(process.get(), remote.address(), &request, sizeof request, nullptr) &&
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.address())) &&
            ReadProcessMemory(process.get(), remoteText, text, sizeof text - sizeof text[0], nullptr)) {
            printLine(text);
        }
    }
}

BOOL CALLBACK printVisible(HWND control, LPARAM) {
    if (IsWindowVisible(control)) {
        const std::wstring text = windowText(control);
        if (!text.empty()) printLine(text);
        wchar_t className[64] = {};
        GetClassNameW(control, className, static_cast<int>(std::size(className)));
        if (std::wcscmp(className, WC_TREEVIEWW) == 0) printTreeItems(control);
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
