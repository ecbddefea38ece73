#include "TrayIcon.h"

#include "../resources/resource.h"
#include "../ui/Application.h"
#include "../core/app/BackgroundRules.h"

using resources::TextId;

namespace app {

namespace {
ui::UniqueIcon LoadSmallIcon(int resource) {
    return ui::UniqueIcon(static_cast<HICON>(LoadImageW(ui::Application::Instance().InstanceHandle(),
                                                        MAKEINTRESOURCEW(resource), IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0)));
}
}  // namespace

BOOL SystemTrayIconCalls::Notify(DWORD message, NOTIFYICONDATAW& data) {
    return Shell_NotifyIconW(message, &data);
}

// One stateless object, made at first use and shared by those who ask for it.
TrayIconCalls& TrayIconCalls::System() {
    static SystemTrayIconCalls calls;
    return calls;
}

TrayIcon::TrayIcon(HWND window, UINT callbackMessage, ui::SystemCalls<TrayIconCalls> calls)
    : calls_(calls),
      window_(window),
      message_(callbackMessage),
      idle_(LoadSmallIcon(IDI_APP)),
      flashing_(LoadSmallIcon(IDI_APP_FLASHING)),
      paused_(LoadSmallIcon(IDI_APP_PAUSED)) {}

// Runs while the icon handles are still alive, as members are destroyed after this body.
TrayIcon::~TrayIcon() { Remove(); }

std::wstring TrayIcon::TipText(bool flashing) {
    return std::wstring(ui::Text(flashing ? TextId::TrayTipFlashing : TextId::TrayTipStopped));
}

NOTIFYICONDATAW TrayIcon::Data(bool flashing) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = message_;
    const bool paused = !flashing && !pausedTip_.empty();
    data.hIcon = flashing ? flashing_.Get() : paused ? paused_.Get() : idle_.Get();
    // Whole within the shell's field, its end kept.
    const std::wstring tip = FitTip(paused ? pausedTip_ : TipText(flashing), std::size(data.szTip));
    tip.copy(data.szTip, std::size(data.szTip) - 1);
    return data;
}

bool TrayIcon::Add(bool flashing) {
    NOTIFYICONDATAW data = Data(flashing);
    // After the shell restarts the old icon is gone, but a shell that kept it answers "exists".
    if (shown_) calls_->Notify(NIM_DELETE, data);
    // A refusal here leaves the object as if nothing had been added, so Add may simply be called
    // again.
    shown_ = calls_->Notify(NIM_ADD, data) != FALSE;
    return shown_;
}

bool TrayIcon::Update(bool flashing) {
    if (!shown_) return false;
    NOTIFYICONDATAW data = Data(flashing);
    return calls_->Notify(NIM_MODIFY, data) != FALSE;
}

bool TrayIcon::Remove() {
    if (!shown_) return false;
    // Cleared first, so the shell is asked once, whatever it answers.
    shown_ = false;
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = kId;
    return calls_->Notify(NIM_DELETE, data) != FALSE;
}

}  // namespace app
