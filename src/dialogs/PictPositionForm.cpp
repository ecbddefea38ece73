#include "PictPositionForm.h"

#include "../resources/resource.h"
#include "../ui/Application.h"

using resources::TextId;

namespace {
using ui::Bounds;
using ui::UiFont;
using ui::Within;

constexpr Bounds kCellGroup{10, 5, 150, 115};
constexpr Bounds kSizeGroup{170, 5, 170, 115};
constexpr int kColumns[3] = {30, 60, 90};
constexpr int kRows[3] = {20, 50, 80};

using settings::ValueId;
using T = TPictPositionForm;

// No marked cell (after a stored number outside 1..9, before the user picks one) saves as 0,
// which loads back as no marked cell.
const settings::Binding<T> kBound[] = {
    {ValueId::PictPos,
     {[](const T& f) -> settings::Value { return f.MarkedCell(); },
      [](T& f, const settings::Value& v) { f.MarkCell(settings::Number(v)); }}},
    {ValueId::PictSize, settings::InRadioPair<&T::OwnSizeRB, &T::FitToScreenRB>()},
};
}  // namespace

TPictPositionForm::TPictPositionForm()
    : TBoundForm(ui::FormDesign{.name = L"TPictPositionForm",
                                .caption = std::wstring(ui::Text(TextId::PictPositionCaption)),
                                .width = 360,
                                .height = 160,
                                .border = ui::BorderKind::Single},
                 settings::Group::PictPosition, kBound) {}

// Position i holds cell i + 1. BuildControls and MarkCell count on this order, and FlatCells
// repeats it.
std::array<ui::SpeedButton*, 9> TPictPositionForm::Cells() {
    return {&CellButton1, &CellButton2, &CellButton3, &CellButton4, &CellButton5,
            &CellButton6, &CellButton7, &CellButton8, &CellButton9};
}

// Cells() is not const, so this method lists the buttons again; both lists must keep the same
// order, or a cell would be marked under one number and read back under another.
dialogs::CellMarks TPictPositionForm::FlatCells() const {
    const ui::SpeedButton* cells[9] = {&CellButton1, &CellButton2, &CellButton3,
                                       &CellButton4, &CellButton5, &CellButton6,
                                       &CellButton7, &CellButton8, &CellButton9};
    dialogs::CellMarks flat{};
    for (int i = 0; i < 9; ++i) flat[i] = cells[i]->Flat();
    return flat;
}

void TPictPositionForm::BuildControls() {
    // The radio buttons are the only keyboard stops; the cell buttons take no focus.
    OwnSizeRB.Create(Within(kSizeGroup, {10, 30, 89, 17}), ui::Text(TextId::PictPositionOwnSize), UiFont(13),
                     {.startsGroup = true});
    // Only the first radio button starts a group, so this one joins it and the two exclude each
    // other.
    FitToScreenRB.Create(Within(kSizeGroup, {10, 70, 151, 17}), ui::Text(TextId::PictPositionFitToScreen), UiFont(13),
                         {});
    auto cells = Cells();
    for (int i = 0; i < 9; ++i) {
        ui::SpeedButton& b = *cells[i];
        // The remainder gives the column and the quotient the row: i = 5 is column 2, row 1, so
        // the button sits at 90, 50 in the group. The picture is found by adding i, so the nine
        // IDB_CELL identifiers must be consecutive.
        b.Create(Within(kCellGroup, {kColumns[i % 3], kRows[i / 3], 26, 26}), IDB_CELL1 + i);
        // The reference b names the member button itself, so the handler stays valid after the
        // loop has ended.
        b.OnClick = [this, &b] { SpeedButtonClick(b); };
    }
    CellGroup.Create(kCellGroup, ui::Text(TextId::PictPositionCellGroup), UiFont(11));
    SizeGroup.Create(kSizeGroup, ui::Text(TextId::PictPositionSizeGroup), UiFont(11));
}

// Sets every button either way in one pass, so an earlier mark is cleared without a separate step:
// 5 makes only index 4 flat.
void TPictPositionForm::MarkCell(int cell) {
    auto cells = Cells();
    for (int i = 0; i < 9; ++i) cells[static_cast<size_t>(i)]->SetFlat(i + 1 == cell);
}

// Should several buttons be flat, the lowest number wins.
int TPictPositionForm::MarkedCell() const {
    const dialogs::CellMarks flat = FlatCells();
    for (int i = 0; i < 9; ++i)
        if (flat[static_cast<size_t>(i)]) return i + 1;
    return 0;
}

void TPictPositionForm::SpeedButtonClick(ui::SpeedButton& sender) {
    // All marks are cleared before the clicked one is set; the other way round would wipe out the
    // new mark. Clicking the cell already marked leaves it marked.
    for (ui::SpeedButton* b : Cells()) b->SetFlat(false);
    sender.SetFlat(true);
}
