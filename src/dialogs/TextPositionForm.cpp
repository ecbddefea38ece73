/*
 * Builds the text position window and links its two lists, across and down, to the stored
 * alignments. The constructor hands the binding table and settings group to the base form, so this
 * class has no load or save code of its own. BuildControls creates the lists that the table
 * reaches through member pointers.
 */
#include "TextPositionForm.h"

#include "../resources/resource.h"
#include "../ui/Application.h"

using resources::TextId;

namespace {
using settings::ValueId;
using T = TTextPositionForm;

const settings::Binding<T> kBound[] = {
    {ValueId::GTextAlign, settings::InList<&T::HAlignCB>()},
    {ValueId::VTextAlign, settings::InList<&T::VAlignCB>()},
};
}  // namespace

TTextPositionForm::TTextPositionForm()
    : TBoundForm(ui::FormDesign{.name = L"TTextPositionForm",
                                .caption = std::wstring(ui::Text(TextId::TextPositionCaption)),
                                .width = 300,
                                .height = 155,
                                .border = ui::BorderKind::Single},
                 settings::Group::TextPosition, kBound) {}

void TTextPositionForm::BuildControls() {
    using ui::UiFont;
    const ui::FontDesc formFont = UiFont(11);
    // Texts and pictures are listed in the same order, four of each, so an entry added or moved in
    // one list needs the same change in the other.
    HAlignCB.Create({10, 30, 200, 22}, formFont,
                    ui::Texts({TextId::TextPositionLeft, TextId::TextPositionCenter, TextId::TextPositionRight,
                               TextId::TextPositionScreenWidth}),
                    {IDB_HALIGN0, IDB_HALIGN1, IDB_HALIGN2, IDB_HALIGN3}, 16);
    VAlignCB.Create({10, 85, 200, 22}, formFont,
                    ui::Texts({TextId::TextPositionTop, TextId::TextPositionMiddle, TextId::TextPositionBottom}),
                    {IDB_VALIGN0, IDB_VALIGN1, IDB_VALIGN2}, 16);
    HorizontalLabel.Create({10, 10, 259, 16}, ui::Text(TextId::TextPositionHorizontalLabel), UiFont(13));
    VerticalLabel.Create({10, 65, 244, 16}, ui::Text(TextId::TextPositionVerticalLabel), UiFont(13));
}
