#include "TextPositionForm.h"

#include "../resources/resource.h"
#include "../settings/SettingsStore.h"
#include "../ui/Application.h"

TTextPositionForm* TextPositionForm = nullptr;

using resources::TextId;

TTextPositionForm::TTextPositionForm()
    : TStoredForm(ui::FormDesign{.name = L"TTextPositionForm",
                                 .caption = std::wstring(ui::Text(TextId::TextPositionCaption)),
                                 .width = 300,
                                 .height = 155,
                                 .border = ui::BorderKind::Single}) {}

// The lists hold the places in their order.
engine::HorizontalPlace TTextPositionForm::Horizontal() const {
    const int i = GAlignCB.ItemIndex();
    return i >= 0 && i <= 3 ? static_cast<engine::HorizontalPlace>(i) : engine::HorizontalPlace::Left;
}

engine::VerticalPlace TTextPositionForm::Vertical() const {
    const int i = VAlignCB.ItemIndex();
    return i >= 0 && i <= 2 ? static_cast<engine::VerticalPlace>(i) : engine::VerticalPlace::Top;
}

void TTextPositionForm::BuildControls() {
    using ui::UiFont;
    const ui::FontDesc formFont = UiFont(11);
    GAlignCB.Create({10, 30, 200, 22}, formFont,
                    ui::Texts({TextId::TextPositionLeft, TextId::TextPositionCenter, TextId::TextPositionRight,
                               TextId::TextPositionScreenWidth}),
                    {IDB_HALIGN0, IDB_HALIGN1, IDB_HALIGN2, IDB_HALIGN3}, 16);
    VAlignCB.Create({10, 85, 200, 22}, formFont,
                    ui::Texts({TextId::TextPositionTop, TextId::TextPositionMiddle, TextId::TextPositionBottom}),
                    {IDB_VALIGN0, IDB_VALIGN1, IDB_VALIGN2}, 16);
    HorizontalLabel.Create({10, 10, 259, 16}, ui::Text(TextId::TextPositionHorizontalLabel), UiFont(13));
    VerticalLabel.Create({10, 65, 244, 16}, ui::Text(TextId::TextPositionVerticalLabel), UiFont(13));
}

void TTextPositionForm::FormCreate() {
    // Stretched to the screen's width, centred vertically.
    GAlignCB.SetItemIndex(3);
    VAlignCB.SetItemIndex(1);
}

// A stored number that is no index of its list leaves the list with nothing selected.
void TTextPositionForm::ReadSettings(settings::TRegistry& r) {
    if (r.ValueExists(L"GTextAlign")) GAlignCB.SetItemIndex(r.ReadInteger(L"GTextAlign"));
    if (r.ValueExists(L"VTextAlign")) VAlignCB.SetItemIndex(r.ReadInteger(L"VTextAlign"));
}

// The window's values, in their order, from the state of its controls.
void TTextPositionForm::WriteSettings(settings::TRegistry& r) {
    r.WriteInteger(L"GTextAlign", GAlignCB.ItemIndex());
    r.WriteInteger(L"VTextAlign", VAlignCB.ItemIndex());
}
