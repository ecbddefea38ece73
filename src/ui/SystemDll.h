// DLLs come from the system folder only. Windows looks in the program's own folder first for any
// DLL that is not one of its known DLLs, and the program may well sit in a Downloads folder where
// a page can drop a file unasked: a DLL planted there would run as the user.
#pragma once
#include "Win.h"

namespace ui {

// Narrows the process's DLL search to the system folder, and loads from there what the system's
// own DLLs would load by name later; the first thing the program does.
// False on a system without SetDefaultDllDirectories (Windows 7 without KB2533623): there only
// the current folder leaves the search, and LoadSystemDll and the delay-loaded DLLs still load
// from the system folder by its full path.
bool NarrowDllSearch();

// Loads a DLL of the system by name from the system folder, whatever lies in the program's
// folder; null when it is not there (an older Windows). The module stays loaded for the
// process's life, as an imported one does: callers keep the functions they take from it.
HMODULE LoadSystemDll(const wchar_t* name);

// The same by the full path in the system folder, the way of a system that lacks the search
// flags; LoadSystemDll falls back to it there.
HMODULE LoadSystemDllByPath(const wchar_t* name);

}  // namespace ui
