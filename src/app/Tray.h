// The program's life in the background: the icon in the notification area, the global hotkey
// for Старт/Стоп, the start with Windows, and the command line's switches. The main window owns
// one Background, made once every window exists, and passes its messages through it.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "BackgroundRules.h"

#include <optional>
#include <string>

class TMainForm;

namespace app {

struct MenuTraits {
    static constexpr ui::HandleKind kKind = ui::HandleKind::User;
    static HMENU Invalid() { return nullptr; }
    static void Close(HMENU h) { DestroyMenu(h); }
};
using UniqueMenu = ui::UniqueHandle<HMENU, MenuTraits>;

// The icon in the notification area, with a tooltip saying whether frames are being shown and a
// picture of its own while they are. Taken away when the object goes.
class TrayIcon {
public:
    TrayIcon(HWND window, UINT callbackMessage);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    // Each returns the shell's answer.
    bool Add(bool flashing);
    bool Update(bool flashing);
    bool Remove();
    bool Shown() const { return shown_; }

    static std::wstring TipText(bool flashing);

    // The call into the shell; tests wrap it to see what the shell was asked.
    using NotifyFn = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);
    static NotifyFn NotifyCall;
    static constexpr UINT kId = 1;

private:
    NOTIFYICONDATAW Data(bool flashing) const;
    HWND window_;
    UINT message_;
    ui::UniqueIcon idle_;
    ui::UniqueIcon flashing_;
    bool shown_ = false;
};

// A key combination registered system-wide for a window while the object holds it.
class GlobalHotKey {
public:
    explicit GlobalHotKey(HWND window) : window_(window) {}
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;
    ~GlobalHotKey() { Release(); }

    // Registers the hotkey box's value (0: none) in place of the one held. A combination that
    // cannot be registered leaves none held and throws the message for the user.
    void Set(int value);
    int Value() const { return value_; }
    void Release();
    static constexpr int kId = 1;

private:
    HWND window_;
    int value_ = 0;
};

// The start-with-Windows entry: the value "Vistrel" under the user's Run key.
struct AutoStartEntry {
    static constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static constexpr wchar_t kValueName[] = L"Vistrel";
    static void Write(const std::wstring& text);  // a failure is thrown with its message
    static void Remove();                          // nothing to remove is no failure
    static std::optional<std::wstring> Read();
    static std::wstring ProgramPath();
};

// True when the window in front is a program in full screen (BackgroundRules.h says when).
bool FullScreenWindowInFront();

class Background {
public:
    static constexpr UINT kTrayMessage = WM_APP + 1;  // the icon's mouse events
    static constexpr UINT kStartMessage = WM_APP + 2; // "/start": flashing on once the loop runs
    // The tray menu's commands.
    enum : UINT { kMenuStartStop = 1, kMenuShow, kMenuExit };

    explicit Background(TMainForm& main);

    // Once at start-up: the options take effect and the switches are read. True when the
    // program starts in the notification area, the main window hidden.
    bool Begin(const CommandLine& switches);
    // The options window's choices take effect: tray icon, hotkey, start with Windows. Each is
    // tried; each failure is shown.
    void Apply();
    // Flashing was switched on or off: the icon and its tooltip follow.
    void FlashingChanged();
    // The program was started again, with these switches: the window comes to the front (out of
    // the notification area too), unless "/tray" asks for the icon and it shows, and "/start"
    // switches flashing on.
    void StartedAgain(const CommandLine& switches);

    // A message for the main window; true when it was handled here, with its result.
    bool HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

    // The tray menu as it stands now, and what each of its commands does.
    UniqueMenu TrayMenu() const;
    void TrayCommand(UINT command);
    void RestoreWindow();

    const TrayIcon& Icon() const { return icon_; }
    const GlobalHotKey& HotKey() const { return hotKey_; }

private:
    void ApplyTrayIcon();
    void ApplyHotKey();
    void ApplyAutoStart();
    void ShowTrayMenu();

    TMainForm& main_;
    UINT taskbarCreated_;
    UINT instanceMessage_;  // a second start looking for this copy
    TrayIcon icon_;
    GlobalHotKey hotKey_;
};

}  // namespace app
