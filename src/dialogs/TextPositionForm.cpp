/*
 * Offers two picture lists for the text's horizontal and vertical place and gives the picks to the
 * frames as enumeration values. The selected index is the only state: the stored table saves and
 * restores it as a number, and Horizontal and Vertical cast it. List order, enumeration order and
 * stored numbers therefore have to agree.
 */
#include "TextPositionForm.h"

#include "../resources/resource.h"
#include "../settings/SettingsStore.h"
#include "../settings/StoredValues.h"
#include "../ui/Application.h"

using resources::TextId;

namespace {
using settings::Kind;
using T = TTextPositionForm;

// A stored number that is no index of its list leaves the list with nothing selected. At first
// the text is stretched to the screen's width and centred vertically.
const settings::StoredValue<T> kStored[] = {
    {L"GTextAlign", Kind::Integer, 3, settings::InList<&T::HAlignCB>()},
    {L"VTextAlign", Kind::Integer, 1, settings::InList<&T::VAlignCB>()},
};
}  // namespace

settings::StoredList<TTextPositionForm> TTextPositionForm::Stored() { return kStored; }

TTextPositionForm::TTextPositionForm()
    : TStoredForm(ui::FormDesign{.name = L"TTextPositionForm",
                                 .caption = std::wstring(ui::Text(TextId::TextPositionCaption)),
                                 .width = 300,
                                 .height = 155,
                                 .border = ui::BorderKind::Single}) {}

// The lists hold the places in their order.
engine::HorizontalPlace TTextPositionForm::Horizontal() const {
    const int i = HAlignCB.ItemIndex();
    // The range is checked before the cast, so an index without a place never becomes an
    // enumeration value. A stored 7 selects nothing and gives Left, not the screen width that a
    // first start selects with 3.
    return i >= 0 && i <= 3 ? static_cast<engine::HorizontalPlace>(i) : engine::HorizontalPlace::Left;
}

engine::VerticalPlace TTextPositionForm::Vertical() const {
    const int i = VAlignCB.ItemIndex();
    // This list has three entries, so the upper bound is 2; it must grow along with the list.
    return i >= 0 && i <= 2 ? static_cast<engine::VerticalPlace>(i) : engine::VerticalPlace::Top;
}

void TTextPositionForm::BuildControls() {
    using ui::UiFont;
    const ui::FontDesc formFont = UiFont(11);
    // Texts and pictures are matched by position, four of each. Moving an entry would change what
    // an already stored number means, so a new place belongs at the end, with the bound in
    // Horizontal raised.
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

// Selects index 3 and index 1 from the table. The lists must be filled by then, since a number
// without an entry selects nothing.
void TTextPositionForm::FormCreate() { settings::SetInitial(Stored(), *this); }

void TTextPositionForm::ReadSettings(settings::TRegistry& r) { settings::ReadValues(Stored(), *this, r); }

void TTextPositionForm::WriteSettings(settings::TRegistry& r) { settings::WriteValues(Stored(), *this, r); }
