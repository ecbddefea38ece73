// The icon in the notification area, with a tooltip saying whether frames are being shown and a
// picture of its own while they are.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "../core/ui/SystemCalls.h"

#include <string>

namespace app {

// The call into the shell (see SystemCalls.h); tests wrap it to see what the shell was asked.
class TrayIconCalls {
public:
    virtual ~TrayIconCalls() = default;
    virtual BOOL Notify(DWORD message, NOTIFYICONDATAW& data) = 0;
    static TrayIconCalls& System();
};
class SystemTrayIconCalls : public TrayIconCalls {
public:
    BOOL Notify(DWORD message, NOTIFYICONDATAW& data) override;
};

// Taken away when the object goes.
class TrayIcon {
public:
    TrayIcon(HWND window, UINT callbackMessage, ui::SystemCalls<TrayIconCalls> calls = {});
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    // Each returns the shell's answer.
    bool Add(bool flashing);
    bool Update(bool flashing);
    bool Remove();
    bool Shown() const { return shown_; }

    static std::wstring TipText(bool flashing);
    // While stopped by a pause: its own picture and this tooltip; empty for none. Takes effect
    // at the next Add or Update.
    void SetPaused(std::wstring tip) { pausedTip_ = std::move(tip); }

    static constexpr UINT kId = 1;

private:
    NOTIFYICONDATAW Data(bool flashing) const;
    ui::SystemCalls<TrayIconCalls> calls_;
    HWND window_;
    UINT message_;
    ui::UniqueIcon idle_;
    ui::UniqueIcon flashing_;
    ui::UniqueIcon paused_;
    std::wstring pausedTip_;
    bool shown_ = false;
};

}  // namespace app
