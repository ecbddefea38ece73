/*
 * Connects the main window to the shell: a notification icon, a system-wide hotkey, a Run entry in
 * the registry and a test for a full-screen window in front. Background ties the first three to
 * the options: Apply pushes the current choices into them, and HandleMessage turns what comes back
 * (icon clicks, the hotkey, a second copy's command line, a restarted shell) into calls on the
 * main window. The helpers report failure by return value or exception, and Background runs them
 * under ui::Guarded where no caller could handle a throw. The icon's shown state decides whether
 * the window may hide.
 */
#include "Tray.h"

#include "../dialogs/OptionRules.h"
#include "../dialogs/OptionsForm.h"
#include "../resources/resource.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "Main.h"
#include "SingleInstance.h"

namespace app {

namespace {
struct KeyTraits {
    static constexpr ui::HandleKind kKind = ui::HandleKind::Kernel;
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};
using UniqueKey = ui::UniqueHandle<HKEY, KeyTraits>;

// Loaded without LR_SHARED, so the icon belongs to the caller and the returned handle object has
// to destroy it.
ui::UniqueIcon LoadSmallIcon(int resource) {
    return ui::UniqueIcon(static_cast<HICON>(LoadImageW(ui::Application::Instance().InstanceHandle(),
                                                        MAKEINTRESOURCEW(resource), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0)));
}

// The key's own name as the keyboard layout gives it ("F9", "Пробел"...).
std::wstring KeyName(int value) {
    // The low byte of a hotkey value is the virtual key; the flags, the extended-key one among
    // them, sit from bit 8 up.
    const UINT key = static_cast<UINT>(value & 0xFF);
    // GetKeyNameTextW expects the layout of a key message's lParam: scan code from bit 16,
    // extended flag in bit 24. F9 is key 0x78 with scan code 0x43, which gives 0x430000.
    LONG scan = static_cast<LONG>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    // Without this bit a key such as Insert would get the name of its numeric keypad twin, which
    // has the same scan code.
    if ((value >> 8) & dialogs::kHotKeyExtended) scan |= 1 << 24;
    wchar_t name[64] = {};
    if (scan && GetKeyNameTextW(scan, name, 64) > 0) return name;
    // A key with no scan code or no name is shown by its number, so key 0x78 would read "#120".
    wchar_t code[16];
    wsprintfW(code, L"#%u", key);
    return code;
}
}  // namespace

// ---- TrayIcon ----

TrayIcon::NotifyFn TrayIcon::NotifyCall = &Shell_NotifyIconW;

TrayIcon::TrayIcon(HWND window, UINT callbackMessage)
    : window_(window),
      message_(callbackMessage),
      idle_(LoadSmallIcon(IDI_APP)),
      flashing_(LoadSmallIcon(IDI_APP_FLASHING)) {}

// The body runs before the members are destroyed, so the shell is told to drop the icon while its
// picture handles still exist.
TrayIcon::~TrayIcon() { Remove(); }

std::wstring TrayIcon::TipText(bool flashing) {
    return flashing ? L"Vistrel — кадры показываются" : L"Vistrel — показ кадров остановлен";
}

// The window and kId together identify the icon to the shell, so Add, Update and Remove must all
// use the same pair.
NOTIFYICONDATAW TrayIcon::Data(bool flashing) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = message_;
    data.hIcon = flashing ? flashing_.Get() : idle_.Get();
    std::wstring tip = TipText(flashing);
    // copy adds no terminator. Stopping one short of the array leaves the last zero of the cleared
    // structure in place, and a longer tip is cut.
    tip.copy(data.szTip, std::size(data.szTip) - 1);
    return data;
}

bool TrayIcon::Add(bool flashing) {
    NOTIFYICONDATAW data = Data(flashing);
    // After the shell restarts the old icon is gone, but a shell that kept it answers "exists".
    if (shown_) NotifyCall(NIM_DELETE, &data);
    // A refused add leaves shown_ false, so Update and Remove do nothing and the next
    // Background::Apply tries again.
    shown_ = NotifyCall(NIM_ADD, &data) != FALSE;
    return shown_;
}

bool TrayIcon::Update(bool flashing) {
    if (!shown_) return false;
    NOTIFYICONDATAW data = Data(flashing);
    return NotifyCall(NIM_MODIFY, &data) != FALSE;
}

bool TrayIcon::Remove() {
    if (!shown_) return false;
    // Cleared before the shell is asked, so whatever it answers, a second call, such as the
    // destructor's, does nothing.
    shown_ = false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kId;
    return NotifyCall(NIM_DELETE, &data) != FALSE;
}

// ---- GlobalHotKey ----

void GlobalHotKey::Release() {
    // value_ is nonzero only while a registration is held, which makes a repeated Release
    // harmless.
    if (value_) UnregisterHotKey(window_, kId);
    value_ = 0;
}

void GlobalHotKey::Set(int value) {
    // Apply runs again after every change of options; an unchanged combination keeps its
    // registration.
    if (value == value_) return;
    Release();
    std::optional<dialogs::HotKeyCombo> combo = dialogs::HotKeyFromValue(value);
    if (!combo) return;
    // MOD_NOREPEAT stops held keys from sending WM_HOTKEY again and again, which would switch
    // flashing on and off.
    if (!RegisterHotKey(window_, kId, combo->modifiers | MOD_NOREPEAT, combo->key)) {
        // Read at once, because the calls that build the text below may overwrite the thread's
        // last error.
        const DWORD error = GetLastError();
        const std::wstring text = dialogs::HotKeyText(value, KeyName(value));
        if (error == ERROR_HOTKEY_ALREADY_REGISTERED)
            throw ui::Error(L"Сочетание клавиш " + text +
                            L" уже занято другой программой. Выберите для Старт/Стоп другое сочетание "
                            L"в окне «Дополнительные параметры».");
        throw ui::Error(L"Не удалось назначить сочетание клавиш " + text + L" для Старт/Стоп.");
    }
    value_ = value;
}

// ---- AutoStartEntry ----

std::wstring AutoStartEntry::ProgramPath() {
    // Room for the longest path Windows allows; the returned length, which leaves out the
    // terminator, then trims the string.
    std::wstring path(32768, L'\0');
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return path;
}

void AutoStartEntry::Write(const std::wstring& text) {
    HKEY raw = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw, nullptr);
    UniqueKey key(status == ERROR_SUCCESS ? raw : nullptr);
    if (key) {
        // The size is in bytes and counts the terminator: a text of 3 characters is stored as 8
        // bytes.
        status = RegSetValueExW(key.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }
    // Covers both steps: status holds the error of creating the key or, if that worked, of setting
    // the value.
    if (status != ERROR_SUCCESS) throw ui::Error(L"Не удалось записать запуск вместе с Windows");
}

void AutoStartEntry::Remove() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &raw) != ERROR_SUCCESS) return;
    UniqueKey key(raw);
    RegDeleteValueW(key.Get(), kValueName);
}

std::optional<std::wstring> AutoStartEntry::Read() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, &raw) != ERROR_SUCCESS) return std::nullopt;
    UniqueKey key(raw);
    DWORD type = 0, size = 0;
    // The first query passes no buffer and only learns the type and the size in bytes.
    if (RegQueryValueExW(key.Get(), kValueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    // One extra character stays zero, since a registry string may be stored without its
    // terminator. "ab" stored with one takes 6 bytes: the buffer gets 4 characters, and wcsnlen
    // below finds 2 within the first 3.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(key.Get(), kValueName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    text.resize(wcsnlen(text.c_str(), size / sizeof(wchar_t)));
    return text;
}

// ---- the window in front ----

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
    // Treats the rectangle as two points and moves both from client to screen coordinates, the
    // ones the monitor's rectangle is in.
    MapWindowPoints(front, nullptr, reinterpret_cast<POINT*>(&client), 2);
    facts.client = {client.left, client.top, client.right, client.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(front, MONITOR_DEFAULTTONEAREST), &monitor))
        facts.monitor = {monitor.rcMonitor.left, monitor.rcMonitor.top, monitor.rcMonitor.right,
                         monitor.rcMonitor.bottom};
    return FullScreenInFront(facts);
}

// ---- Background ----

Background::Background(TMainForm& main)
    : main_(main),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      instanceMessage_(InstanceMessage(InstanceLock::SessionName())),
      icon_(main.Handle(), kTrayMessage),
      hotKey_(main.Handle()) {}

bool Background::Begin(const CommandLine& switches) {
    Apply();
    // Posted, not called, because the event loop is not running yet.
    if (switches.start) PostMessageW(main_.Handle(), kStartMessage, 0, 0);
    // Without an icon to come back by, the window shows whatever the switch says.
    return switches.tray && icon_.Shown();
}

void Background::Apply() {
    ui::Guarded([this] { ApplyTrayIcon(); });
    ui::Guarded([this] { ApplyHotKey(); });
    ui::Guarded([this] { ApplyAutoStart(); });
}

void Background::ApplyTrayIcon() {
    if (OptionsForm->TrayIcon()) {
        // Add on a shown icon would delete it and add it again, so applying unchanged options
        // leaves it alone.
        if (!icon_.Shown()) icon_.Add(main_.Flashing());
    } else {
        icon_.Remove();
    }
}

void Background::ApplyHotKey() {
    try {
        hotKey_.Set(OptionsForm->HotKey());
    } catch (...) {
        OptionsForm->ClearHotKey();  // never a combination shown as set that does nothing
        throw;
    }
}

void Background::ApplyAutoStart() {
    // Written at every start too, so that a program moved to another folder is still found.
    if (OptionsForm->AutoStart())
        AutoStartEntry::Write(RunEntryText(AutoStartEntry::ProgramPath(), OptionsForm->TrayIcon()));
    else
        AutoStartEntry::Remove();
}

void Background::FlashingChanged() { icon_.Update(main_.Flashing()); }

void Background::StartedAgain(const CommandLine& switches) {
    if (!(switches.tray && icon_.Shown())) {
        RestoreWindow();
        // Under an open modal window the main one takes no input: that window comes forward.
        if (!IsWindowEnabled(main_.Handle())) {
            // Starts with the popup last active over the main window, such as a message box. A
            // modal form that is still enabled takes its place; one disabled by another window
            // above it is passed over.
            HWND front = GetLastActivePopup(main_.Handle());
            for (ui::TForm* form : ui::Application::Instance().Forms())
                if (form->Modal() && IsWindowEnabled(form->Handle())) front = form->Handle();
            SetForegroundWindow(front);
        }
    }
    if (switches.start) PostMessageW(main_.Handle(), kStartMessage, 0, 0);
}

void Background::RestoreWindow() { main_.Show(); }

UniqueMenu Background::TrayMenu() const {
    UniqueMenu menu(CreatePopupMenu());
    // UniqueMenu is empty when CreatePopupMenu fails.
    if (!menu) throw ui::Error(L"Out of system resources");
    AppendMenuW(menu.Get(), MF_STRING, kMenuStartStop, main_.Flashing() ? L"Стоп" : L"Старт");
    AppendMenuW(menu.Get(), MF_STRING, kMenuShow, L"Показать");
    AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.Get(), MF_STRING, kMenuExit, L"Выход");
    SetMenuDefaultItem(menu.Get(), kMenuShow, FALSE);
    return menu;
}

void Background::ShowTrayMenu() {
    UniqueMenu menu = TrayMenu();
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only if our window is in front.
    SetForegroundWindow(main_.Handle());
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed; the ids
    // start at 1, so the two cannot be confused.
    const UINT command = static_cast<UINT>(TrackPopupMenu(
        menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, main_.Handle(), nullptr));
    // An empty message after the menu, as Windows asks of notification icon menus, so that the
    // next one opens and closes properly.
    PostMessageW(main_.Handle(), WM_NULL, 0, 0);
    if (command) TrayCommand(command);
}

void Background::TrayCommand(UINT command) {
    switch (command) {
    case kMenuStartStop: main_.StartBtnClick(); break;
    case kMenuShow: RestoreWindow(); break;
    case kMenuExit: main_.Close(); break;  // as the main window's close box: everything saves
    }
}

bool Background::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    // A failed registration gives 0, which is also WM_NULL, the message ShowTrayMenu posts; the
    // second test keeps the two apart.
    if (msg == instanceMessage_ && instanceMessage_) {
        result = kInstanceAnswer;
        return true;
    }
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        // Data with another tag, or with a byte count that is not whole characters, is left to the
        // window's own handling.
        if (!data || data->dwData != kCommandLineData || data->cbData % sizeof(wchar_t)) return false;
        // Copied out first: the sender's data lives only for this call.
        std::wstring arguments;
        // The length comes from cbData, so no terminator is needed: "/tray" arrives as 10 bytes
        // and gives 5 characters. A null pointer stands for an empty command line.
        if (data->lpData) arguments.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        ui::Guarded([&] { StartedAgain(ParseCommandLine(arguments)); });
        result = TRUE;
        return true;
    }
    if (msg == taskbarCreated_ && taskbarCreated_) {
        // The shell started again (its icons are gone): ours comes back.
        ui::Guarded([this] {
            // The broadcast may arrive while there is no options form, hence the null test.
            if (OptionsForm && OptionsForm->TrayIcon()) icon_.Add(main_.Flashing());
        });
        return true;
    }
    switch (msg) {
    case kTrayMessage:
        ui::Guarded([&] {
            // The low word of lParam carries the mouse message that happened over the icon.
            switch (LOWORD(lp)) {
            case WM_LBUTTONUP:
            case WM_LBUTTONDBLCLK: RestoreWindow(); break;
            case WM_RBUTTONUP:
            case WM_CONTEXTMENU: ShowTrayMenu(); break;
            }
        });
        return true;
    case WM_HOTKEY:
        if (wp != GlobalHotKey::kId) return false;
        ui::Guarded([this] { main_.StartBtnClick(); });
        return true;
    case kStartMessage:
        ui::Guarded([this] {
            // The button toggles, so pressing it while frames are already shown would stop them.
            if (!main_.Flashing()) main_.StartBtnClick();
        });
        return true;
    case WM_SIZE:
        // Minimised with the icon showing: out of the taskbar, into the notification area.
        if (wp == SIZE_MINIMIZED && icon_.Shown()) ShowWindow(main_.Handle(), SW_HIDE);
        // Reported as not handled even after hiding, so that the window still does its own work
        // for WM_SIZE.
        return false;
    }
    return false;
}

}  // namespace app
