#include "Background.h"

#include "../dialogs/OptionsForm.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "AutoStartEntry.h"
#include "Main.h"
#include "SingleInstance.h"

using resources::TextId;

namespace app {

Background::Background(TMainForm& main, TOptionsForm& options)
    : main_(main),
      options_(options),
      taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")),
      instanceMessage_(InstanceMessage(InstanceLock::SessionName())),
      icon_(main.Handle(), kTrayMessage),
      hotKey_(main.Handle()) {}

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

void Background::FlashingChanged() { icon_.Update(main_.Flashing()); }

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
