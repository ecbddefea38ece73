// The mask window: what follows each frame over exactly its place (nothing, a pattern made from
// the frame, or a picture file), for how long, whether it comes before the frame too, and the
// upper bound of an interval that varies. Like the options window, from which it opens, it has
// OK and Cancel: Cancel puts every choice back as it was, and none is written while it is open.
#pragma once
#include "../engine/FlashOptions.h"
#include "../settings/StoredForm.h"
#include "../ui/CommonDialogs.h"
#include "../ui/Controls.h"

#include <vector>

class TMaskForm : public settings::TBoundForm<TMaskForm> {
public:
    TMaskForm();

    ui::RadioButton NoMaskRB{*this};
    ui::RadioButton FromFrameRB{*this};
    ui::RadioButton PictureRB{*this};
    ui::Edit MaskPathEdit{*this};
    ui::SpeedButton SelectMaskButton{*this};
    ui::Label MaskDurationLabel{*this};
    ui::SpinEdit MaskDurationEdit{*this};
    ui::Label MaskDurationUnitLabel{*this};
    ui::Label MaskOnScreenLabel{*this};
    ui::CheckBox MaskBeforeCheck{*this};
    ui::CheckBox IntervalVariesCheck{*this};
    ui::SpinEdit IntervalMaxEdit{*this};
    ui::Label IntervalMaxUnitLabel{*this};
    ui::Label IntervalLineLabel{*this};
    ui::Button OkButton{*this};
    ui::Button CancelButton{*this};
    ui::GroupBox MaskGroupBox{*this};
    ui::GroupBox IntervalGroupBox{*this};
    ui::OpenDialog OpenDialog;

    // Shows the window modally; true when the user confirmed with OK. Cancel, Esc or the close
    // box put every control back as it was.
    bool Execute();
    // A picture mask needs its file: without one the window stays open and says so.
    void OkButtonClick();
    void CancelButtonClick();
    // Choosing a file means a picture mask.
    void SelectMaskButtonClick();

    // The controls' bound: 0 while the box is off.
    int IntervalMaxShown() const;

    // What the window's lines are about, from the main window: what a refresh of the primary
    // monitor lasts, and the interval the bound goes with.
    void ShowDisplay(bool composed, double refreshHz);
    void ShowMainInterval(int intervalMs);

protected:
    void BuildControls() override;
    void ValuesApplied() override { ShowState(); }
    // Enter is OK (or the focused Cancel button), Esc is Cancel.
    void EnterPressed() override;
    void EscPressed() override { CancelButtonClick(); }
    // Its choices count once confirmed: none is written while the window is open.
    bool ValuesSettled() const override { return !executing_; }

private:
    friend struct MaskPlaces;
    void SetKind(engine::MaskKind kind);
    engine::MaskKind KindShown() const;
    void SetIntervalMax(int bound);
    // The controls' state follows the choices: the file's row and the bound's box greyed while
    // unused, and both lines.
    void ShowState();

    bool composed_ = false;
    double refreshHz_ = 0;
    int mainIntervalMs_ = 1000;
    bool built_ = false;
    bool accepted_ = false;
    bool executing_ = false;
    std::vector<settings::Value> before_;  // the controls as Cancel puts them back
};
