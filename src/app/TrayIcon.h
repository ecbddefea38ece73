// The icon in the notification area, with a tooltip saying whether frames are being shown and a
// picture of its own while they are.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"

#include <string>

namespace app {

// Taken away when the object goes.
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

}  // namespace app
