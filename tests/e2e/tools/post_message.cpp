// Posts one message to the running program's main window, as the shell does for the icon in the
// notification area (Wine on a bare X server has no notification area to click).
// Usage: vistrel_post.exe MESSAGE WPARAM LPARAM (numbers, 0x... for hexadecimal).
#include <windows.h>

#include "app/AppInfo.h"

#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    auto number = [](const wchar_t* s) { return std::wcstoull(s, nullptr, 0); };
    HWND main = FindWindowW(app::kMainWindowClass, app::kAppTitle);
    if (!main) return 1;
    return PostMessageW(main, static_cast<UINT>(number(argv[1])), static_cast<WPARAM>(number(argv[2])),
                        static_cast<LPARAM>(number(argv[3])))
               ? 0
               : 1;
}
