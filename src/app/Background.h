// The program's life in the background: the tray icon, the global hotkey for Старт/Стоп, the
// start with Windows, and the command line's switches, kept in step with the options window.
// The main window owns one Background, made once every window exists, and passes its messages
// through it.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Timer.h"
#include "../ui/Win.h"
#include "../core/ui/SystemCalls.h"
#include "../core/app/BackgroundRules.h"
#include "GlobalHotKey.h"
#include "TrayIcon.h"

class TMainForm;
class TOptionsForm;

namespace app {

// The clocks a pause is counted on (see SystemCalls.h); tests move them on instead of waiting.
class PauseCalls {
public:
    virtual ~PauseCalls() = default;
    virtual ULONGLONG Now() = 0;         // milliseconds since the system started
    virtual SYSTEMTIME LocalNow() = 0;   // the wall clock, for the time a tooltip names
    static PauseCalls& System();
};
class SystemPauseCalls : public PauseCalls {
public:
    ULONGLONG Now() override { return GetTickCount64(); }
    SYSTEMTIME LocalNow() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return now;
    }
};

class Background {
public:
    static constexpr UINT kTrayMessage = WM_APP + 1;  // the icon's mouse events
    static constexpr UINT kStartMessage = WM_APP + 2; // "/start": flashing on once the loop runs
    // The tray menu's commands.
    enum : UINT { kMenuStartStop = 1, kMenuShow, kMenuExit };
    enum : UINT { kMenuPauseQuarter = 10, kMenuPauseHour, kMenuPauseUntilStart, kMenuOptions };

    // The options window's choices say what the background does.
    Background(TMainForm& main, TOptionsForm& options);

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
    ui::UniqueMenu TrayMenu() const;
    void TrayCommand(UINT command);
    void RestoreWindow();

    // Flashing off for a while, or until the next start; a pause for a while ends by itself and
    // flashing comes back. Only while flashing or paused. Any start ends it.
    void Pause(PauseLength length);
    bool Paused() const { return paused_; }
    // When a pause for a while ends, on PauseCalls::Now(); none for one until the next start.
    std::optional<ULONGLONG> ResumesAt() const { return resumeAt_; }

    const TrayIcon& Icon() const { return icon_; }
    const GlobalHotKey& HotKey() const { return hotKey_; }

private:
    void ApplyTrayIcon();
    void ApplyHotKey();
    void ApplyAutoStart();
    void ShowTrayMenu();
    void EndPause();
    void PauseTimerTimer();

    TMainForm& main_;
    TOptionsForm& options_;
    UINT taskbarCreated_;
    UINT instanceMessage_;  // a second start looking for this copy
    TrayIcon icon_;
    GlobalHotKey hotKey_;
    ui::SystemCalls<PauseCalls> pauseCalls_;
    ui::Timer resumeTimer_;
    bool paused_ = false;
    PauseLength pauseLength_ = PauseLength::UntilStart;  // the one in force, ticked in the menu
    std::optional<ULONGLONG> resumeAt_;
};

}  // namespace app
