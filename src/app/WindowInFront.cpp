/*
 * Gathers the state, class name, client area and monitor of the foreground window and leaves the
 * verdict to FullScreenInFront.
 */
#include "WindowInFront.h"

#include "../ui/Win.h"
#include "../core/app/BackgroundRules.h"

namespace app {

bool FullScreenWindowInFront() {
    HWND front = GetForegroundWindow();
    if (!front) return false;
    wchar_t className[64] = {};
    GetClassNameW(front, className, 64);
    ForegroundFacts facts;
    facts.exists = true;
    facts.minimised = IsIconic(front);
    facts.desktopOrShell = front == GetDesktopWindow() || front == GetShellWindow();
    facts.className = className;
    RECT client{};
    GetClientRect(front, &client);
    // Both corners go to screen coordinates, as the monitor's rectangle is given in those.
    MapWindowPoints(front, nullptr, reinterpret_cast<POINT*>(&client), 2);
    facts.client = {client.left, client.top, client.right, client.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    // If the query fails, facts.monitor keeps its initial value.
    if (GetMonitorInfoW(MonitorFromWindow(front, MONITOR_DEFAULTTONEAREST), &monitor))
        facts.monitor = {monitor.rcMonitor.left, monitor.rcMonitor.top, monitor.rcMonitor.right,
                         monitor.rcMonitor.bottom};
    return FullScreenInFront(facts);
}

}  // namespace app
