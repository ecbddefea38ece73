// Facts about the screen the program's windows and frames are on.
#pragma once
#include "Win.h"

namespace ui {

// The screen's vertical pixels per inch (96 when it cannot be asked), for font sizes.
int ScreenPixelsPerInch();

// The pixels per inch a window is drawn at: its monitor's (the screen's where the system has no
// per-monitor setting).
int WindowDpi(HWND window);
// The pixels per inch of what is drawn on a monitor (its effective setting), or the screen's
// where the system has no per-monitor setting.
int MonitorDpi(HMONITOR monitor);
// A system metric (SM_...) at a window's pixels per inch.
int SystemMetricAt(int index, int dpi);
// The frame the system draws around a window of these styles at dpi: outer size minus client.
SIZE FrameSizeAt(DWORD style, DWORD exStyle, int dpi);

}  // namespace ui
