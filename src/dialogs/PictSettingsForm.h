// The picture output window: pictures taken in turn from a folder.
#pragma once
#include "../settings/StoredForm.h"
#include "../ui/Controls.h"
#include "SelectFolder.h"

class TPictSettingsForm : public settings::TBoundForm<TPictSettingsForm> {
public:
    explicit TPictSettingsForm(TSelectFolderDialog& folderChooser);

    ui::Edit PictFolderEdit{*this};
    ui::CheckBox UsedFolderCheckBox{*this};
    ui::SpeedButton SelectFolderButton{*this};

    void SelectFolderButtonClick();

protected:
    void BuildControls() override;

private:
    TSelectFolderDialog& folderChooser_;
};
