// The main window: the frame's content, its timing, and the commands to every other window.
#pragma once
#include "../engine/FlashOptions.h"
#include "../engine/Flasher.h"
#include "../settings/StoredForm.h"
#include "../settings/StoredValues.h"
#include "../ui/CommonDialogs.h"
#include "../ui/Controls.h"
#include "../ui/Timer.h"

#include <memory>
#include <string>

namespace app {
class Background;
class SettingsKeeper;
struct CommandLine;
}  // namespace app
class THelpForm;
class TTextPositionForm;
class TTextSettingsForm;
class TPictPositionForm;
class TPictSettingsForm;
class TOptionsForm;
class TMaskForm;

// The windows the main window opens and gathers the frames' options from.
struct MainWindowParts {
    THelpForm& help;
    TTextPositionForm& textPosition;
    TTextSettingsForm& textSettings;
    TPictPositionForm& pictPosition;
    TPictSettingsForm& pictSettings;
    TOptionsForm& options;
    TMaskForm& mask;
};

class TMainForm : public settings::TStoredForm, public engine::FlashHost {
public:
    explicit TMainForm(const MainWindowParts& parts);
    ~TMainForm() override;

    ui::Timer MainTimer;
    ui::GroupBox ContentGroup{*this};
    ui::RadioButton TextRB{*this};
    ui::RadioButton PictRB{*this};
    ui::Button StartButton{*this};
    ui::Edit FrameTextEdit{*this};
    ui::Edit PictPathEdit{*this};
    ui::Bevel ContentDivider{*this};
    ui::GroupBox TimingGroup{*this};
    ui::Label IntervalLabel{*this};
    ui::Label DurationLabel{*this};
    ui::SpinEdit IntervalEdit{*this};
    ui::SpinEdit DurationEdit{*this};
    ui::Label IntervalUnitLabel{*this};
    ui::Label DurationUnitLabel{*this};
    ui::SpeedButton OpenPicButton{*this};
    ui::SpeedButton FontButton{*this};
    ui::FontDialog FontDialog;
    ui::OpenDialog OpenDialog;
    ui::Button AboutButton{*this};
    ui::Button HelpButton{*this};
    ui::SpeedButton TextPositionButton{*this};
    ui::SpeedButton TextSettingsButton{*this};
    ui::SpeedButton PictPositionButton{*this};
    ui::SpeedButton PictSettingsButton{*this};
    ui::Label UrlLabel{*this};
    // Everything at hand: one frame now, the options window, and the line that stands in for the
    // frame text's box while the text comes from a file.
    ui::Button TryButton{*this};
    ui::Button OptionsButton{*this};
    ui::Edit TextSourceEdit{*this};

    void MainTimerTimer();
    void StartButtonClick();
    void IntervalEditChange();
    void DurationEditChange();
    void FontButtonClick();
    void OpenPicButtonClick();
    void AboutButtonClick();
    void HelpButtonClick();
    void TextPositionButtonClick();
    void TextSettingsButtonClick();
    void PictPositionButtonClick();
    void PictSettingsButtonClick();
    void UrlLabelClick();
    void TryButtonClick();
    void OptionsButtonClick();
    // The frame text's box, or in its place the line naming the text file the frames read.
    void ShowTextSource();

    // Flashing: the engine reads its options from this window, which gathers them from the
    // option windows.
    engine::Flasher Flasher{*this};

    // The about message's text: its lines joined by LF CR LF CR.
    static std::wstring AboutText();

    // The system menu's "Дополнительно…": the options window, modally.
    static constexpr UINT kOptionsCommand = 0x0100;
    void OptionsItemClick();
    // Whether frames are being shown.
    bool Flashing() const { return Flasher.Running(); }
    // Once every window exists: tray icon, hotkey and start with Windows as the options say, then
    // the command line's switches.
    void StartBackground(const app::CommandLine& switches);
    // "/tray" with the tray icon showing: the main window stays hidden at start.
    bool StartsInTray() const { return startsInTray_; }
    app::Background* BackgroundPart() const { return background_.get(); }
    // Every window's changed values written within a second (on from StartBackground), or not.
    void KeepSettings(bool on);

    // The frame's content, text or picture.
    engine::FrameContent Content() const;
    // The single picture's path; empty while none is chosen.
    std::wstring PicturePath() const;
    // Whether Start may switch flashing on: fails when a picture frame has no picture; false
    // when the user, warned, would rather not.
    bool SafeToStart();
    // The hold: the duration box's value the last time it was in its range.
    int HoldMilliseconds() const { return frameHold_; }

    // engine::FlashHost
    engine::StartOptions StartOptionsNow() const override;
    engine::FrameOptions FrameOptionsNow() const override;
    void EnableTicks(bool on) override;
    void NextTickIn(int milliseconds) override;
    void FlashingChanged(bool on) override;

    // The window's stored values, one line each.
    static settings::StoredList<TMainForm> Stored();

protected:
    void ReadSettings(settings::TRegistry& r) override;
    void WriteSettings(settings::TRegistry& r) override;
    void BuildControls() override;
    void FormCreate() override;
    void FormDestroy() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // What a frame of the duration set really lasts, in the options window; the mask window is told
    // the display too, for its own line.
    void ShowFrameDuration();

    MainWindowParts parts_;
    std::unique_ptr<app::Background> background_;
    std::unique_ptr<app::SettingsKeeper> keeper_;
    bool startsInTray_ = false;
    // The interval and duration boxes' values the last time each was in its range: a tick reads
    // no control for them.
    int frameInterval_ = 0;
    int frameHold_ = 0;
};
