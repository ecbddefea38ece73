// The options window: how frames are shown, their place at random and their opacity, random order and smooth scaling of pictures, quiet while the user is in a
// full-screen program, and the program's life in the background (tray icon, global hotkey,
// start with Windows), and the language of the next start. Unlike the other option windows it
// has OK and Cancel: the choices take effect together when the user confirms them.
#pragma once
#include "../core/resources/Texts.h"
#include "../engine/FlashOptions.h"
#include "../settings/StoredForm.h"
#include "../ui/CommonDialogs.h"
#include "../ui/Controls.h"
#include "../ui/HotKeyEdit.h"
#include "../ui/TabControl.h"

#include <memory>
#include <vector>

class TMaskForm;

class TOptionsForm : public settings::TBoundForm<TOptionsForm> {
public:
    // The mask window opens from this one.
    explicit TOptionsForm(TMaskForm& mask);

    ui::RadioButton ScreenCopyRB{*this};
    ui::RadioButton OverlayRB{*this};
    ui::RadioButton PrimaryMonitorRB{*this};
    ui::RadioButton AllMonitorsRB{*this};
    ui::CheckBox QuietFullScreenCheck{*this};
    ui::CheckBox RandomOrderCheck{*this};
    ui::CheckBox SmoothScalingCheck{*this};
    ui::CheckBox TextRandomPlaceCheck{*this};
    ui::CheckBox PictRandomPlaceCheck{*this};
    ui::Label OpacityLabel{*this};
    ui::SpinEdit OpacityEdit{*this};
    ui::CheckBox TrayIconCheck{*this};
    ui::CheckBox AutoStartCheck{*this};
    ui::HotKeyEdit HotKeyEdit{*this};
    ui::Button OkButton{*this};
    ui::Button CancelButton{*this};
    ui::Label HotKeyLabel{*this};
    ui::GroupBox FramesGroupBox{*this};
    ui::GroupBox LookGroupBox{*this};
    ui::GroupBox OrderGroupBox{*this};
    ui::GroupBox BackgroundGroupBox{*this};
    ui::Label FrameDurationLabel{*this};
    ui::Label LanguageLabel{*this};
    // One button per language, in the order of their stored numbers, each with its own name.
    std::vector<std::unique_ptr<ui::RadioButton>> LanguageButtons;
    // Every stored value of every window saved to a settings file or loaded from one, and where
    // the values are kept.
    ui::GroupBox SettingsGroupBox{*this};
    ui::Label StoreLabel{*this};
    ui::Button ExportButton{*this};
    ui::Button ImportButton{*this};
    ui::SaveDialog ExportDialog;
    ui::OpenDialog ImportDialog;
    ui::CheckBox FlashLimitCheck{*this};
    // Frames in a window left out of screen captures and shares, and the note beside it while the
    // screen copy, which no capture leaves out, is chosen.
    ui::CheckBox KeepOutOfCaptureCheck{*this};
    ui::Label CaptureNoteLabel{*this};
    // The options in two pages: how frames show, and the program's life beside the user's work.
    ui::TabControl Pages{*this};
    enum Page { FramesPage, ProgramPage };
    // Opens the mask window, whose choices count on its own OK.
    ui::Button MaskButton{*this};

    // Shows the window modally; true when the user confirmed with OK. Cancel, Esc or the close
    // box put every control back as it was.
    bool Execute();
    void OkButtonClick();
    void CancelButtonClick();
    // The file's values are checked as a start checks them; those refused keep what they had
    // and are told. Loaded values count at once, whatever closes the window afterwards.
    void ExportButtonClick();
    void ImportButtonClick();
    void MaskButtonClick();

    // The options as the controls hold them.
    engine::FrameMethod FrameMethod() const;
    bool EveryMonitor() const { return AllMonitorsRB.Checked(); }  // else the main monitor only
    bool TrayIcon() const { return TrayIconCheck.Checked(); }
    int HotKey() const { return HotKeyEdit.Value(); }  // the hotkey box's value, 0 for none
    bool RandomOrder() const { return RandomOrderCheck.Checked(); }
    bool QuietFullScreen() const { return QuietFullScreenCheck.Checked(); }
    // Each text frame, or picture frame, anywhere it fits wholly on its monitor, in place of
    // the place chosen in its position window (which stays for older versions and for a frame
    // that does not fit).
    bool TextRandomPlace() const { return TextRandomPlaceCheck.Checked(); }
    bool PictRandomPlace() const { return PictRandomPlaceCheck.Checked(); }
    // The frames' opacity in percent, 10 to 100 in steps of 5; 100 is an opaque frame.
    int Opacity() const;
    bool AutoStart() const { return AutoStartCheck.Checked(); }
    bool KeepOutOfCapture() const { return KeepOutOfCaptureCheck.Checked(); }
    resources::Language Language() const;  // the language of the next start
    void SetLanguage(resources::Language language);
    // The language stored for the next start, read ahead of every window; Russian when none is
    // stored, when it is out of range or of a wrong kind (reported by this window's own load).
    static resources::Language StoredLanguage();
    // What a frame of the main window's duration really lasts on the primary monitor; the line
    // says instead that the language changes at the next start while the choice is not the
    // running language.
    void ShowFrameDuration(int milliseconds, bool composed, double refreshHz);
    // No frame that flashes a large part of the screen comes more than three times a second.
    bool FlashLimit() const { return FlashLimitCheck.Checked(); }
    // The flashing's warning has been confirmed once by this user.
    bool FlashWarningSeen() const;
    void SetFlashWarningSeen(bool seen = true);
    void FlashLimitCheckClick();
    // The hotkey could not be registered: the option is off.
    void ClearHotKey() { HotKeyEdit.SetValue(0); }

protected:
    void BuildControls() override;
    void ValuesApplied() override;
    // Enter is OK (or the focused Cancel button), Esc is Cancel.
    void EnterPressed() override;
    void EscPressed() override { CancelButtonClick(); }
    bool KeyPreview(const MSG& msg) override { return Pages.PageKey(msg); }
    // Its choices count once confirmed: none is written while the window is open.
    bool ValuesSettled() const override { return !executing_; }

private:
    void ShowLine();
    void ShowStore();  // where the values are kept, and that the start with Windows is not
    void ShowCaptureNote();
    bool accepted_ = false;
    bool imported_ = false;
    std::vector<settings::Value> before_;  // the controls as Cancel puts them back
    bool executing_ = false;
    std::wstring frameDuration_;
    TMaskForm& mask_;
};
