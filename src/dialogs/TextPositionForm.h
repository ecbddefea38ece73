// The text position window: where the frame's text goes on the screen.
#pragma once
#include "../settings/StoredForm.h"
#include "../ui/Controls.h"
#include "../ui/ImageComboBox.h"

class TTextPositionForm : public settings::TStoredForm {
public:
    TTextPositionForm();

    ui::Label HorizontalLabel{*this};
    ui::ImageComboBox GAlignCB{*this};  // with the horizontal alignments' pictures
    ui::Label VerticalLabel{*this};
    ui::ImageComboBox VAlignCB{*this};  // with the vertical alignments' pictures

protected:
    void ReadSettings(settings::TRegistry& r) override;
    void WriteSettings(settings::TRegistry& r) override;
    void BuildControls() override;
    void FormCreate() override;
};

extern TTextPositionForm* TextPositionForm;
