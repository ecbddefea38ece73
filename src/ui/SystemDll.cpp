#include "SystemDll.h"

#include <delayimp.h>

#include <string>

namespace ui {

bool NarrowDllSearch() {
    // Taken from kernel32 (a known DLL) at run time, so that a system without it still starts.
    using SetDefaultFn = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const FARPROC found = kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    const auto setDefault = reinterpret_cast<SetDefaultFn>(reinterpret_cast<void*>(found));
    const bool narrowed = setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!narrowed) SetDllDirectoryW(L"");
    // The theme code of some systems (Wine's) loads msimg32 by name through the search the
    // process started with, narrowed or not; a copy already loaded is the one it gets.
    LoadSystemDll(L"msimg32.dll");
    return narrowed;
}

HMODULE LoadSystemDllByPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return nullptr;
    std::wstring path(folder, length);
    path += L'\\';
    path += name;
    // Its own imports are looked for beside it first, in the system folder too.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadSystemDll(const wchar_t* name) {
    if (HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) return module;
    // A system that knows no search flags refuses them as a bad parameter.
    return GetLastError() == ERROR_INVALID_PARAMETER ? LoadSystemDllByPath(name) : nullptr;
}

namespace {

// The delay-loaded DLLs (the common dialogs, the shell, OLE, the glyphs' transparent copy) load
// through LoadSystemDll too, so they come from the system folder even where the search could not
// be narrowed.
FARPROC WINAPI DelayLoadHook(unsigned notify, PDelayLoadInfo info) {
    if (notify != dliNotePreLoadLibrary || !info || !info->szDll) return nullptr;
    wchar_t name[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, info->szDll, -1, name, MAX_PATH)) return nullptr;
    return reinterpret_cast<FARPROC>(LoadSystemDll(name));
}

}  // namespace

}  // namespace ui

// The delay-load helper asks this hook before it loads a DLL by its bare name.
extern "C" {
PfnDliHook __pfnDliNotifyHook2 = &ui::DelayLoadHook;
}
