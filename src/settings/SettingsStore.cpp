#include "SettingsStore.h"

#include "../ui/Handles.h"

namespace settings {

namespace {
// Loading names the key from the root; saving names it with a trailing backslash.
const std::wstring kLoadPath = L"\\Software\\Lumovant\\Vistrel";
const std::wstring kSavePath = L"\\Software\\Lumovant\\Vistrel\\";
}  // namespace

void Load(const std::function<void(TRegistry&)>& read) {
    TRegistry registry;
    if (!registry.KeyExists(kLoadPath)) return;
    // Not tested: a key that cannot be opened holds no value, and the defaults stay.
    registry.OpenKey(kLoadPath, true);
    read(registry);
    registry.CloseKey();
}

void Save(const std::function<void(TRegistry&)>& write) {
    TRegistry registry;
    if (!registry.OpenKey(kSavePath, true)) return;
    write(registry);
    registry.CloseKey();
}

int ScreenPixelsPerInch() {
    ui::WindowDC screen(nullptr);
    return screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
}

}  // namespace settings
