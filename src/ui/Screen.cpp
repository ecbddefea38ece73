#include "Screen.h"

#include "Handles.h"
#include "SystemDll.h"

#include <type_traits>

namespace ui {

namespace {
// The per-monitor calls came with Windows 10 (1607), the monitor's own setting with 8.1; earlier
// systems have one setting for all.
struct DpiCalls {
    UINT(WINAPI* forWindow)(HWND) = nullptr;
    int(WINAPI* metric)(int, UINT) = nullptr;
    BOOL(WINAPI* adjust)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    HRESULT(WINAPI* forMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};
const DpiCalls& Calls() {
    static const DpiCalls calls = [] {
        DpiCalls c;
        if (HMODULE user = GetModuleHandleW(L"user32.dll")) {  // linked, so loaded already
            auto find = [user](auto& call, const char* name) {
                call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(
                    reinterpret_cast<void*>(GetProcAddress(user, name)));
            };
            find(c.forWindow, "GetDpiForWindow");
            find(c.metric, "GetSystemMetricsForDpi");
            find(c.adjust, "AdjustWindowRectExForDpi");
        }
        if (HMODULE shcore = LoadSystemDll(L"shcore.dll"))
            c.forMonitor = reinterpret_cast<decltype(c.forMonitor)>(
                reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
        return c;
    }();
    return calls;
}
}  // namespace

int ScreenPixelsPerInch() {
    WindowDC screen(nullptr);
    return screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

int WindowDpi(HWND window) {
    // GetDpiForWindow gives 0 for an invalid window, which falls through to the screen's value.
    if (Calls().forWindow && window)
        if (UINT dpi = Calls().forWindow(window)) return static_cast<int>(dpi);
    return ScreenPixelsPerInch();
}

int MonitorDpi(HMONITOR monitor) {
    UINT x = 0, y = 0;
    constexpr int kEffective = 0;  // MDT_EFFECTIVE_DPI
    if (Calls().forMonitor && monitor && SUCCEEDED(Calls().forMonitor(monitor, kEffective, &x, &y)) && y)
        return static_cast<int>(y);
    return ScreenPixelsPerInch();
}

int SystemMetricAt(int index, int dpi) {
    return Calls().metric ? Calls().metric(index, static_cast<UINT>(dpi)) : GetSystemMetrics(index);
}

SIZE FrameSizeAt(DWORD style, DWORD exStyle, int dpi) {
    // Starting from an empty client area, the adjusted rectangle is the frame alone: edges at -8
    // and 8 give a width of 16.
    RECT rc{0, 0, 0, 0};
    if (!Calls().adjust || !Calls().adjust(&rc, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&rc, style, FALSE, exStyle);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

}  // namespace ui
