// The picture position and size window: the cell of the three-by-three grid the picture goes
// to, and its own size or fitted to the screen.
#pragma once
#include "../settings/StoredForm.h"
#include "../core/dialogs/OptionRules.h"
#include "../ui/Controls.h"

#include <array>

class TPictPositionForm : public settings::TBoundForm<TPictPositionForm> {
public:
    TPictPositionForm();

    ui::SpeedButton CellButton1{*this};
    ui::SpeedButton CellButton2{*this};
    ui::SpeedButton CellButton3{*this};
    ui::SpeedButton CellButton4{*this};
    ui::SpeedButton CellButton5{*this};
    ui::SpeedButton CellButton6{*this};
    ui::SpeedButton CellButton7{*this};
    ui::SpeedButton CellButton8{*this};
    ui::SpeedButton CellButton9{*this};
    ui::RadioButton OwnSizeRB{*this};
    ui::RadioButton FitToScreenRB{*this};
    ui::GroupBox CellGroup{*this};
    ui::GroupBox SizeGroup{*this};

    // The nine buttons in cell order.
    std::array<ui::SpeedButton*, 9> Cells();
    // Which buttons are flat: the marked cells.
    dialogs::CellMarks FlatCells() const;

    void SpeedButtonClick(ui::SpeedButton& sender);
    // The number (1..9) of the marked cell, 0 when none is marked.
    int MarkedCell() const;
    // Marks cell 1..9 alone; any other number leaves no cell marked.
    void MarkCell(int cell);

protected:
    void BuildControls() override;
};
