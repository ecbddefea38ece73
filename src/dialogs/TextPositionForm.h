// The text position window: where the frame's text goes on the screen.
#pragma once
#include "../core/engine/TextPlacement.h"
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

    // The choices as the frames read them; no pick counts as the left edge and the top.
    engine::HorizontalPlace Horizontal() const;
    engine::VerticalPlace Vertical() const;

protected:
    void BuildControls() override;
};
