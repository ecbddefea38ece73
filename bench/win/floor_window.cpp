// The floor for start-up under the program's own rules: what any program with this main window
// pays before the window shows. It carries the program's manifest (common controls 6, per-monitor
// DPI), loads the common controls, gives its main window as many child windows of the same
// classes as the program's main window has, creates the seven other top-level windows hidden
// and owned, as the program does at start, and shows the main window. It draws, reads and loads
// nothing else: no fonts, settings, pictures or icons.
#include <windows.h>
#include <commctrl.h>

namespace {
LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The program's main window at start: its kinds of child window and how many of each.
struct Children {
    const wchar_t* cls;
    DWORD style;
    int count;
};
constexpr Children kMainWindow[] = {
    {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 3},
    {L"BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, 2},
    {L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, 4},
    {UPDOWN_CLASSW, 0, 2},
    {L"STATIC", SS_LEFT, 5},
    {L"FloorPainted", 0, 9},  // the program's own drawn controls: picture buttons, frames, line
};
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_USEREX_CLASSES |
                                              ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"FloorWindow";
    if (!RegisterClassExW(&wc)) return 1;
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = L"FloorPainted";
    if (!RegisterClassExW(&wc)) return 1;
    HWND main = CreateWindowExW(0, L"FloorWindow", L"Floor window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU |
                                WS_MINIMIZEBOX, 0, 0, 430, 330, nullptr, nullptr, instance, nullptr);
    if (!main) return 1;
    int y = 0;
    for (const Children& c : kMainWindow)
        for (int i = 0; i < c.count; ++i, y += 12)
            if (!CreateWindowExW(0, c.cls, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | c.style, 8, y, 80, 12, main,
                                 nullptr, instance, nullptr))
                return 1;
    for (int i = 0; i < 7; ++i)
        if (!CreateWindowExW(0, L"FloorWindow", L"Hidden", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 300, 200,
                             main, nullptr, instance, nullptr))
            return 1;
    ShowWindow(main, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
