// The picture output window: pictures taken in turn from a folder.
#pragma once
#include "../settings/StoredForm.h"
#include "../settings/StoredValues.h"
#include "../ui/Controls.h"
#include "SelectFolder.h"

class TPictSettingsForm : public settings::TStoredForm {
public:
    explicit TPictSettingsForm(TSelectFolderDialog& folderChooser);

    ui::Edit PictFolderEdit{*this};
    ui::CheckBox UsedFolderCheckBox{*this};
    ui::SpeedButton SelectFolderButton{*this};

    // The choices as the frames read them.
    bool PicturesFromFolder() const { return UsedFolderCheckBox.Checked(); }
    std::wstring PictureFolder() const { return PictFolderEdit.Text(); }

    void SelectFolderButtonClick();

    // The window's stored values, one line each.
    static settings::StoredList<TPictSettingsForm> Stored();

protected:
    void ReadSettings(settings::TRegistry& r) override;
    void WriteSettings(settings::TRegistry& r) override;
    void BuildControls() override;
    void FormCreate() override;

private:
    TSelectFolderDialog& folderChooser_;
};
