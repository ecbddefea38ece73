// Prints where the running program's main window and its controls are, as the system has them:
// the outer size, the client area's size, then one line per visible control with its rectangle
// in client coordinates and its text (UTF-8). With no window manager the X screen shows only the
// client area, so the outer size must be asked here.
// Usage: vistrel_geometry.exe
//   outer WIDTH HEIGHT
//   client WIDTH HEIGHT
//   control LEFT TOP RIGHT BOTTOM TEXT
#include <windows.h>

#include "app/AppInfo.h"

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

BOOL CALLBACK PrintControl(HWND control, LPARAM parent) {
    if (!IsWindowVisible(control) || GetParent(control) != reinterpret_cast<HWND>(parent)) return TRUE;
    RECT rc;
    GetWindowRect(control, &rc);
    MapWindowPoints(HWND_DESKTOP, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&rc), 2);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    std::printf("control %ld %ld %ld %ld %s\n", rc.left, rc.top, rc.right, rc.bottom, Utf8(text).c_str());
    return TRUE;
}

}  // namespace

int wmain() {
    HWND main = FindWindowW(app::kMainWindowClass, app::kAppTitle);
    if (!main) return 1;
    RECT outer, client;
    GetWindowRect(main, &outer);
    GetClientRect(main, &client);
    std::printf("outer %ld %ld\n", outer.right - outer.left, outer.bottom - outer.top);
    std::printf("client %ld %ld\n", client.right, client.bottom);
    EnumChildWindows(main, &PrintControl, reinterpret_cast<LPARAM>(main));
    return 0;
}
