#include "TextSettingsForm.h"

#include "../resources/resource.h"
#include "../settings/SettingsStore.h"
#include "../ui/Application.h"

TTextSettingsForm* TextSettingsForm = nullptr;

using resources::TextId;

namespace {
constexpr ui::Bounds kBackgroundGroup{8, 5, 210, 70};
constexpr ui::Bounds kTextFileGroup{8, 80, 210, 65};
}  // namespace

TTextSettingsForm::TTextSettingsForm()
    : TStoredForm(ui::FormDesign{.name = L"TTextSettingsForm",
                                 .caption = std::wstring(ui::Text(TextId::TextSettingsCaption)),
                                 .width = 235,
                                 .height = 185,
                                 .border = ui::BorderKind::Single}) {}

void TTextSettingsForm::BuildControls() {
    using ui::UiFont;
    using ui::Within;
    // Creation order is the keyboard order; the frames come last so they lie beneath.
    IsBackGroundCheck.Create(Within(kBackgroundGroup, {10, 10, 183, 17}), ui::Text(TextId::TextSettingsBackgroundCheck),
                             UiFont(13), {.checked = true});
    ColorShape.Create(Within(kBackgroundGroup, {10, 35, 26, 26}), 0x00FFFFFFu);
    SelectColorButton.Create(Within(kBackgroundGroup, {40, 35, 155, 26}), ui::Text(TextId::TextSettingsColorButton),
                             UiFont(13));
    TextFileCheck.Create(Within(kTextFileGroup, {10, 10, 194, 17}), ui::Text(TextId::TextSettingsFileCheck),
                         UiFont(13), {});
    TextFileEdit.Create(Within(kTextFileGroup, {10, 35, 165, 21}), L"", UiFont(11), {.readOnly = true});
    SelectTextFileButton.Create(Within(kTextFileGroup, {180, 34, 23, 22}), IDB_GLYPH_OPEN);
    BackgroundGroup.Create(kBackgroundGroup, L"", UiFont(11));
    TextFileGroup.Create(kTextFileGroup, L"", UiFont(11));

    OpenDialog.Filter = ui::Text(TextId::TextSettingsFileFilter);
    OpenDialog.HideReadOnly = true;

    SelectColorButton.OnClick = [this] { SelectColorButtonClick(); };
    SelectTextFileButton.OnClick = [this] { SelectTextFileButtonClick(); };
}

void TTextSettingsForm::ReadSettings(settings::TRegistry& r) {
    if (r.ValueExists(L"IsTextBackGround")) IsBackGroundCheck.SetChecked(r.ReadBool(L"IsTextBackGround"));
    if (r.ValueExists(L"TextBackColor"))
        ColorShape.SetBrushColor(static_cast<ui::Color>(r.ReadInteger(L"TextBackColor")));
    if (r.ValueExists(L"IsTextFile")) TextFileCheck.SetChecked(r.ReadBool(L"IsTextFile"));
    if (r.ValueExists(L"TextFileName")) TextFileEdit.SetText(r.ReadString(L"TextFileName"));
}

// The window's values, in their order, from the state of its controls.
void TTextSettingsForm::WriteSettings(settings::TRegistry& r) {
    r.WriteBool(L"IsTextBackGround", IsBackGroundCheck.Checked());
    r.WriteInteger(L"TextBackColor", static_cast<std::int32_t>(ColorShape.BrushColor()));
    r.WriteBool(L"IsTextFile", TextFileCheck.Checked());
    r.WriteString(L"TextFileName", TextFileEdit.Text());
}

void TTextSettingsForm::SelectColorButtonClick() {
    if (ColorDialog.Execute(Handle())) ColorShape.SetBrushColor(ColorDialog.Color);
}

void TTextSettingsForm::SelectTextFileButtonClick() {
    // The file option stays as it is: choosing a file does not switch it on.
    if (OpenDialog.Execute(Handle())) TextFileEdit.SetText(OpenDialog.FileName);
}
