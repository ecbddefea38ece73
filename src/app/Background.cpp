#include "Background.h"

#include "../dialogs/OptionsForm.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "AutoStartEntry.h"
#include "Main.h"
#include "SingleInstance.h"

#include <algorithm>

using resources::TextId;

namespace app {

Background::Background(TMainForm& main, TOptionsForm& options)
    : main_(main),
      options_(options),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      instanceMessage_(InstanceMessage(InstanceLock::SessionName())),
      icon_(main.Handle(), kTrayMessage),
      hotKey_(main.Handle()) {
    resumeTimer_.OnTimer = [this] { PauseTimerTimer(); };
}

PauseCalls& PauseCalls::System() {
    static SystemPauseCalls calls;
    return calls;
}

bool Background::Begin(const CommandLine& switches) {
    Apply();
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
    if (options_.TrayIcon()) {
        if (!icon_.Shown()) icon_.Add(main_.Flashing());
    } else {
        icon_.Remove();
    }
}

void Background::ApplyHotKey() {
    try {
        hotKey_.Set(options_.HotKey());
    } catch (...) {
        options_.ClearHotKey();  // never a combination shown as set that does nothing
        throw;
    }
}

void Background::ApplyAutoStart() {
    // Written at every start too, so that a program moved to another folder is still found.
    if (options_.AutoStart())
        AutoStartEntry::Write(RunEntryText(AutoStartEntry::ProgramPath(), options_.TrayIcon()));
    else
        AutoStartEntry::Remove();
}

void Background::FlashingChanged() {
    if (main_.Flashing()) EndPause();  // started again, by any way
    icon_.Update(main_.Flashing());
}

void Background::Pause(PauseLength length) {
    if (!main_.Flashing() && !paused_) return;
    const std::optional<int> minutes = PauseMinutes(length);
    std::wstring tip;
    if (minutes) {
        const SYSTEMTIME now = pauseCalls_->LocalNow();
        tip = ui::Text(TextId::TrayTipPausedUntil, {ClockTimeAfter(now.wHour, now.wMinute, *minutes)});
        resumeAt_ = pauseCalls_->Now() + static_cast<ULONGLONG>(*minutes) * 60'000;
        resumeTimer_.Restart(static_cast<UINT>(*minutes) * 60'000);
        resumeTimer_.SetEnabled(true);
    } else {
        tip = ui::Text(TextId::TrayTipPausedUntilStart);
        resumeAt_.reset();
        resumeTimer_.SetEnabled(false);
    }
    paused_ = true;
    pauseLength_ = length;
    icon_.SetPaused(tip);
    if (main_.Flashing()) main_.StartButtonClick();  // the icon follows
    else icon_.Update(false);
}

void Background::EndPause() {
    if (!paused_) return;
    paused_ = false;
    resumeAt_.reset();
    resumeTimer_.SetEnabled(false);
    icon_.SetPaused({});
    icon_.Update(main_.Flashing());
}

void Background::PauseTimerTimer() {
    if (!resumeAt_) return;
    // The timer's count is not the clock: a system that slept, or a timer that came early, is
    // waited for until the time comes.
    const ULONGLONG now = pauseCalls_->Now();
    if (now < *resumeAt_) {
        resumeTimer_.Restart(static_cast<UINT>(std::min<ULONGLONG>(*resumeAt_ - now, 60ull * 60'000)));
        return;
    }
    EndPause();
    if (!main_.Flashing()) main_.StartButtonClick();
}

void Background::StartedAgain(const CommandLine& switches) {
    if (!(switches.tray && icon_.Shown())) {
        RestoreWindow();
        // Under an open modal window the main one takes no input: that window comes forward.
        if (!IsWindowEnabled(main_.Handle())) {
            HWND front = GetLastActivePopup(main_.Handle());
            for (ui::TForm* form : ui::Application::Instance().Forms())
                if (form->Modal() && IsWindowEnabled(form->Handle())) front = form->Handle();
            SetForegroundWindow(front);
        }
    }
    if (switches.start) PostMessageW(main_.Handle(), kStartMessage, 0, 0);
}

void Background::RestoreWindow() { main_.Show(); }

ui::UniqueMenu Background::TrayMenu() const {
    ui::UniqueMenu menu(CreatePopupMenu());
    if (!menu) throw ui::Error(resources::MessageId::OutOfSystemResources);
    const std::wstring startStop(ui::Text(main_.Flashing() ? TextId::MainStop : TextId::MainStart));
    AppendMenuW(menu.Get(), MF_STRING, kMenuStartStop, startStop.c_str());
    // The pause, while there are frames to hold back or a pause to change.
    ui::UniqueMenu pause(CreatePopupMenu());
    if (!pause) throw ui::Error(resources::MessageId::OutOfSystemResources);
    const std::pair<UINT, TextId> lengths[] = {{kMenuPauseQuarter, TextId::TrayMenuPauseQuarter},
                                               {kMenuPauseHour, TextId::TrayMenuPauseHour},
                                               {kMenuPauseUntilStart, TextId::TrayMenuPauseUntilStart}};
    const UINT ticked = !paused_                                   ? 0
                        : pauseLength_ == PauseLength::Quarter ? kMenuPauseQuarter
                        : pauseLength_ == PauseLength::Hour    ? kMenuPauseHour
                                                               : kMenuPauseUntilStart;
    for (const auto& [command, text] : lengths)
        AppendMenuW(pause.Get(), MF_STRING | (command == ticked ? MF_CHECKED : 0), command,
                    std::wstring(ui::Text(text)).c_str());
    const UINT canPause = (main_.Flashing() || paused_) ? 0 : MF_GRAYED;
    // The menu owns its submenu from here on.
    if (AppendMenuW(menu.Get(), MF_POPUP | canPause, reinterpret_cast<UINT_PTR>(pause.Get()),
                    std::wstring(ui::Text(TextId::TrayMenuPause)).c_str()))
        pause.Release();
    // The options window is modal over the main window: not while another modal window is open.
    const UINT canOptions = IsWindowEnabled(main_.Handle()) ? 0 : MF_GRAYED;
    AppendMenuW(menu.Get(), MF_STRING | canOptions, kMenuOptions, std::wstring(ui::Text(TextId::TrayMenuOptions)).c_str());
    AppendMenuW(menu.Get(), MF_STRING, kMenuShow, std::wstring(ui::Text(TextId::TrayMenuShow)).c_str());
    AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.Get(), MF_STRING, kMenuExit, std::wstring(ui::Text(TextId::TrayMenuExit)).c_str());
    SetMenuDefaultItem(menu.Get(), kMenuShow, FALSE);
    return menu;
}

void Background::ShowTrayMenu() {
    ui::UniqueMenu menu = TrayMenu();
    POINT at{};
    GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only if our window is in front.
    SetForegroundWindow(main_.Handle());
    const UINT command = static_cast<UINT>(TrackPopupMenu(
        menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, main_.Handle(), nullptr));
    PostMessageW(main_.Handle(), WM_NULL, 0, 0);
    if (command) TrayCommand(command);
}

void Background::TrayCommand(UINT command) {
    switch (command) {
    case kMenuStartStop: main_.StartButtonClick(); break;
    case kMenuShow: RestoreWindow(); break;
    case kMenuExit: main_.Close(); break;  // as the main window's close box: everything saves
    case kMenuPauseQuarter: Pause(PauseLength::Quarter); break;
    case kMenuPauseHour: Pause(PauseLength::Hour); break;
    case kMenuPauseUntilStart: Pause(PauseLength::UntilStart); break;
    case kMenuOptions: main_.OptionsItemClick(); break;
    }
}

bool Background::HandleMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    result = 0;
    if (msg == instanceMessage_ && instanceMessage_) {
        result = kInstanceAnswer;
        return true;
    }
    if (msg == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
        if (!data || data->dwData != kCommandLineData || data->cbData % sizeof(wchar_t)) return false;
        // Copied out first: the sender's data lives only for this call.
        std::wstring arguments;
        if (data->lpData) arguments.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        ui::Guarded([&] { StartedAgain(ParseCommandLine(arguments)); });
        result = TRUE;
        return true;
    }
    if (msg == taskbarCreated_ && taskbarCreated_) {
        // The shell started again (its icons are gone): ours comes back.
        ui::Guarded([this] {
            if (options_.TrayIcon()) icon_.Add(main_.Flashing());
        });
        return true;
    }
    switch (msg) {
    case kTrayMessage:
        ui::Guarded([&] {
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
        ui::Guarded([this] { main_.StartButtonClick(); });
        return true;
    case kStartMessage:
        ui::Guarded([this] {
            if (!main_.Flashing()) main_.StartButtonClick();
        });
        return true;
    case WM_SIZE:
        // Minimised with the icon showing: out of the taskbar, into the notification area.
        if (wp == SIZE_MINIMIZED && icon_.Shown()) ShowWindow(main_.Handle(), SW_HIDE);
        return false;
    }
    return false;
}

}  // namespace app
