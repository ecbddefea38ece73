// The soak's hands and eyes inside Wine, next to the running program:
//   vistrel_probe.exe counts    one line "gdi=N user=N kernel=N own_gdi=N own_kernel=N own_user=N
//                               own_shell=N": the system's counters of the program's process
//                               (GetGuiResources, GetProcessHandleCount; 0 under Wine) and the
//                               program's own live-handle counts
//   vistrel_probe.exe dismiss   closes the program's open message boxes with OK, one line each
//                               with its text
//   vistrel_probe.exe frames    the program's frame windows: shown or not, and where
//   vistrel_probe.exe click T   clicks the main window's button captioned T: "text", "picture"
//                               or "startstop"
//   vistrel_probe.exe controls  the program's visible windows, each as a line "window CLASS
//                               TITLE" and its visible controls as lines "control CLASS X Y
//                               TEXT", X Y the middle of the control on the screen; then
//                               "caret CLASS" when the focus is in a box showing a caret
// Exit code 1 when the program's main window is not found.
#include <windows.h>

#include "app/AppInfo.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND MainWindow() { return FindWindowW(app::kMainWindowClass, app::kAppTitle); }

std::wstring TextOf(HWND w) {
    wchar_t buf[1024] = {};
    DWORD_PTR got = 0;
    SendMessageTimeoutW(w, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 5000, &got);
    return buf;
}

std::string Utf8(const std::wstring& s) {
    int n = WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, s.c_str(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

int Counts(HWND main) {
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid);
    DWORD gdi = 0, user = 0, kernel = 0;
    if (process) {
        gdi = GetGuiResources(process, GR_GDIOBJECTS);
        user = GetGuiResources(process, GR_USEROBJECTS);
        GetProcessHandleCount(process, &kernel);
        CloseHandle(process);
    }
    const UINT message = RegisterWindowMessageW(L"VistrelLiveHandles");
    long long own[4] = {-1, -1, -1, -1};
    for (int kind = 0; kind < 4; ++kind) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(main, message, kind, 0, SMTO_ABORTIFHUNG, 10000, &result))
            own[kind] = static_cast<long long>(static_cast<LRESULT>(result));
    }
    std::printf("gdi=%lu user=%lu kernel=%lu own_gdi=%lld own_kernel=%lld own_user=%lld own_shell=%lld\n",
                gdi, user, kernel, own[0], own[1], own[2], own[3]);
    return 0;
}

struct Boxes {
    DWORD pid;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectBox(HWND w, LPARAM lp) {
    auto* boxes = reinterpret_cast<Boxes*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (pid == boxes->pid && IsWindowVisible(w) && std::wstring(cls) == L"#32770") boxes->found.push_back(w);
    return TRUE;
}

int Dismiss(HWND main) {
    Boxes boxes{};
    GetWindowThreadProcessId(main, &boxes.pid);
    EnumWindows(&CollectBox, reinterpret_cast<LPARAM>(&boxes));
    for (HWND box : boxes.found) {
        std::wstring text;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            wchar_t cls[64] = {};
            GetClassNameW(c, cls, 64);
            if (std::wstring(cls) == L"Static" && GetDlgCtrlID(c) == 0xFFFF) text = TextOf(c);
        }
        std::printf("box: %s\n", Utf8(text).c_str());
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    return 0;
}

BOOL CALLBACK PrintFrame(HWND w, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (pid == static_cast<DWORD>(lp) && std::wstring(cls) == L"VistrelFrame") {
        RECT r{};
        GetWindowRect(w, &r);
        std::printf("frame window %p visible=%d at %ld,%ld,%ld,%ld\n", static_cast<void*>(w), IsWindowVisible(w) ? 1 : 0,
                    r.left, r.top, r.right, r.bottom);
    }
    return TRUE;
}

// The program's frame windows and whether the system counts them as shown.
int Frames(HWND main) {
    DWORD pid = 0;
    GetWindowThreadProcessId(main, &pid);
    EnumWindows(&PrintFrame, static_cast<LPARAM>(pid));
    return 0;
}

struct Find {
    std::vector<std::wstring> captions;
    HWND found = nullptr;
};

BOOL CALLBACK FindButton(HWND w, LPARAM lp) {
    auto* f = reinterpret_cast<Find*>(lp);
    const std::wstring text = TextOf(w);
    for (const std::wstring& c : f->captions)
        if (text == c) {
            f->found = w;
            return FALSE;
        }
    return TRUE;
}

int Click(HWND main, const std::wstring& what) {
    Find f;
    if (what == L"text") f.captions = {L"\u0422\u0435\u043a\u0441\u0442"};
    else if (what == L"picture")
        f.captions = {L"\u0418\u0437\u043e\u0431\u0440\u0430\u0436\u0435\u043d\u0438\u0435"};
    else if (what == L"startstop")
        f.captions = {L"\u0421\u0442\u0430\u0440\u0442", L"\u0421\u0442\u043e\u043f"};
    else return 2;
    EnumChildWindows(main, &FindButton, reinterpret_cast<LPARAM>(&f));
    if (!f.found) return 3;
    DWORD_PTR result = 0;
    SendMessageTimeoutW(f.found, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 10000, &result);
    return 0;
}

BOOL CALLBACK PrintWindow(HWND w, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (pid != static_cast<DWORD>(lp) || !IsWindowVisible(w) || std::wstring(cls) == L"VistrelFrame") return TRUE;
    std::printf("window %s %s\n", Utf8(cls).c_str(), Utf8(TextOf(w)).c_str());
    for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c)) continue;
        RECT r{};
        GetWindowRect(c, &r);
        GetClassNameW(c, cls, 64);
        std::printf("control %s %ld %ld %s\n", Utf8(cls).c_str(), (r.left + r.right) / 2, (r.top + r.bottom) / 2,
                    Utf8(TextOf(c)).c_str());
    }
    return TRUE;
}

// What the pointer can rest on: every visible window of the program and its controls; then,
// when the keyboard focus is in a box that shows a caret, a line "caret CLASS".
int Controls(HWND main) {
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(main, &pid);
    EnumWindows(&PrintWindow, static_cast<LPARAM>(pid));
    GUITHREADINFO gui{sizeof(gui)};
    if (GetGUIThreadInfo(thread, &gui) && gui.hwndCaret) {
        wchar_t cls[64] = {};
        GetClassNameW(gui.hwndCaret, cls, 64);
        std::printf("caret %s\n", Utf8(cls).c_str());
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    HWND main = MainWindow();
    if (!main) return 1;
    const std::wstring command = argv[1];
    int rc = 2;
    if (command == L"counts") rc = Counts(main);
    else if (command == L"dismiss") rc = Dismiss(main);
    else if (command == L"frames") rc = Frames(main);
    else if (command == L"click" && argc == 3) rc = Click(main, argv[2]);
    else if (command == L"controls") rc = Controls(main);
    std::fflush(stdout);
    return rc;
}
