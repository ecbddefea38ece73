// The text output window: the text's background and the text file.
#pragma once
#include "../settings/StoredForm.h"
#include "../ui/ColorDialog.h"
#include "../ui/CommonDialogs.h"
#include "../ui/Controls.h"
#include "../ui/Shape.h"

// The controls are public because the binding table, which stands outside the class, takes
// pointers to them.
class TTextSettingsForm : public settings::TBoundForm<TTextSettingsForm> {
public:
    TTextSettingsForm();

    ui::CheckBox IsBackGroundCheck{*this};
    ui::Shape ColorShape{*this};
    ui::Button SelectColorButton{*this};
    ui::CheckBox TextFileCheck{*this};
    ui::Edit TextFileEdit{*this};
    ui::SpeedButton SelectTextFileButton{*this};
    ui::GroupBox BackgroundGroup{*this};
    ui::GroupBox TextFileGroup{*this};
    // This member and the next share their types' names, so code inside the class must write
    // ui::OpenDialog to mean the type, as the call to FolderOf does.
    ui::ColorDialog ColorDialog;
    ui::OpenDialog OpenDialog;

    void SelectColorButtonClick();
    void SelectTextFileButtonClick();

protected:
    void BuildControls() override;
};
