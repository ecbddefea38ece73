// The text position window: where the frame's text goes on the screen.
#pragma once
#include "../settings/StoredForm.h"
#include "../ui/Controls.h"
#include "../ui/ImageComboBox.h"

class TTextPositionForm : public settings::TBoundForm<TTextPositionForm> {
public:
    TTextPositionForm();

    ui::Label HorizontalLabel{*this};
    ui::ImageComboBox HAlignCB{*this};  // with the horizontal alignments' pictures
    ui::Label VerticalLabel{*this};
    ui::ImageComboBox VAlignCB{*this};  // with the vertical alignments' pictures

protected:
    void BuildControls() override;
};
