#include "../ui/Application.h"
#include "../ui/SystemDll.h"
#include "SingleInstance.h"
#include "Startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    // Before anything can load a DLL: none comes from the program's own folder.
    ui::NarrowDllSearch();
    const std::wstring_view commandLine = arguments ? arguments : L"";
    // Before any window: a copy already running gets this command line, and this one ends.
    app::InstanceLock lock(app::InstanceLock::SessionName());
    if (!app::ClaimOrHandOver(lock, commandLine)) return 0;
    app::StartUp(instance, commandLine);
    app::Run();
    app::ShutDown();
    return 0;  // the lock goes after the settings are saved
}
