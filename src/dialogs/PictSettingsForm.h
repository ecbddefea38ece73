// The picture output window: pictures taken in turn from a folder.
#pragma once
#include "../settings/StoredForm.h"
#include "../ui/Controls.h"

class TPictSettingsForm : public settings::TStoredForm {
public:
    TPictSettingsForm();

    ui::Edit PictFolderEdit{*this};
    ui::CheckBox UsedFolderCheckBox{*this};
    ui::SpeedButton SelectFolderButton{*this};

    // The choices as the frames read them.
    bool PicturesFromFolder() const { return UsedFolderCheckBox.Checked(); }
    std::wstring PictureFolder() const { return PictFolderEdit.Text(); }

    void SelectFolderButtonClick();

protected:
    void ReadSettings(settings::TRegistry& r) override;
    void WriteSettings(settings::TRegistry& r) override;
    void BuildControls() override;
};

extern TPictSettingsForm* PictSettingsForm;
