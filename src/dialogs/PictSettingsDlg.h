// The picture output window: pictures taken in turn from a folder.
#pragma once
#include "../ui/Controls.h"
#include "../ui/Form.h"

namespace settings {
class TRegistry;
}

class TPictSettingsForm : public ui::TForm {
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
    void BuildControls() override;
    void FormCreate() override;
    void FormDestroy() override;

private:
    void WriteSettings(settings::TRegistry& r);
};

extern TPictSettingsForm* PictSettingsForm;
