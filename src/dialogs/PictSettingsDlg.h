// The picture output window: pictures taken in turn from a folder.
#pragma once
#include "../ui/Controls.h"
#include "../ui/Form.h"

class TPictSettingsForm : public ui::TForm {
public:
    TPictSettingsForm();

    ui::Edit PictFolderEdit{*this};
    ui::CheckBox UsedFolderCheckBox{*this};
    ui::SpeedButton SelectFolderButton{*this};

    void SelectFolderButtonClick();

protected:
    void BuildControls() override;
    void FormCreate() override;
    void FormDestroy() override;
};

extern TPictSettingsForm* PictSettingsForm;
