/*
 * Builds the text output window and gives the base form a table that binds four stored values to
 * its controls. The controls themselves hold the choices: the colour is the shape's brush and the
 * file is the edit's text. Both buttons open a dialog and write to those controls after it is
 * accepted, so cancelling changes nothing.
 */
#include "TextSettingsForm.h"

#include "../engine/Paths.h"
#include "../resources/resource.h"
#include "../ui/Application.h"

using resources::TextId;

namespace {
// Left, top, width, height. This frame ends at 5 + 70 = 75 and the next starts at 80, so more than
// 5 extra pixels of height here would make them overlap.
constexpr ui::Bounds kBackgroundGroup{8, 5, 210, 70};
constexpr ui::Bounds kTextFileGroup{8, 80, 210, 65};

using settings::ValueId;
using T = TTextSettingsForm;

// The colour has no ready-made binding as the check boxes and the edit do, so it brings its own
// pair of functions: one reads the brush as a 32-bit integer, the other casts the number back.
// Both casts have to stay in step.
const settings::Binding<T> kBound[] = {
    {ValueId::IsTextBackGround, settings::InCheckBox<&T::IsBackGroundCheck>()},
    {ValueId::TextBackColor,
     {[](const T& f) -> settings::Value { return static_cast<std::int32_t>(f.ColorShape.BrushColor()); },
      [](T& f, const settings::Value& v) { f.ColorShape.SetBrushColor(static_cast<ui::Color>(settings::Number(v))); }}},
    {ValueId::IsTextFile, settings::InCheckBox<&T::TextFileCheck>()},
    {ValueId::TextFileName, settings::InEdit<&T::TextFileEdit>()},
};
}  // namespace

TTextSettingsForm::TTextSettingsForm()
    : TBoundForm(ui::FormDesign{.name = L"TTextSettingsForm",
                                .caption = std::wstring(ui::Text(TextId::TextSettingsCaption)),
                                .width = 235,
                                .height = 185,
                                .border = ui::BorderKind::Single},
                 settings::Group::TextSettings, kBound) {}

void TTextSettingsForm::BuildControls() {
    using ui::UiFont;
    using ui::Within;
    // Creation order is the keyboard order; the frames come last so they lie beneath.
    IsBackGroundCheck.Create(Within(kBackgroundGroup, {10, 10, 183, 17}), ui::Text(TextId::TextSettingsBackgroundCheck),
                             UiFont(13), {});
    // Its colour, and the check boxes' marks, come with the stored values.
    ColorShape.Create(Within(kBackgroundGroup, {10, 35, 26, 26}), {});
    SelectColorButton.Create(Within(kBackgroundGroup, {40, 35, 155, 26}), ui::Text(TextId::TextSettingsColorButton),
                             UiFont(13));
    TextFileCheck.Create(Within(kTextFileGroup, {10, 10, 194, 17}), ui::Text(TextId::TextSettingsFileCheck),
                         UiFont(13), {});
    // Read-only, so the user changes the path through the button and cannot type one.
    TextFileEdit.Create(Within(kTextFileGroup, {10, 35, 165, 21}), L"", UiFont(11), {.readOnly = true, .path = true});
    SelectTextFileButton.Create(Within(kTextFileGroup, {180, 34, 23, 22}), IDB_GLYPH_OPEN);
    BackgroundGroup.Create(kBackgroundGroup, L"", UiFont(11));
    TextFileGroup.Create(kTextFileGroup, L"", UiFont(11));

    OpenDialog.Filter = ui::Text(TextId::TextSettingsFileFilter);
    OpenDialog.Filter += L'|';
    OpenDialog.Filter += ui::Text(TextId::AllFilesFilter);
    OpenDialog.HideReadOnly = true;

    SelectColorButton.OnClick = [this] { SelectColorButtonClick(); };
    SelectTextFileButton.OnClick = [this] { SelectTextFileButtonClick(); };
    SelectTextFileButton.SetTip(ui::Text(TextId::TipSelectTextFileButton));
}

void TTextSettingsForm::SelectColorButtonClick() {
    // Setting the brush is enough to change the setting, because the TextBackColor binding reads
    // the colour back from the shape.
    if (ColorDialog.Execute(Handle())) ColorShape.SetBrushColor(ColorDialog.Color);
}

void TTextSettingsForm::SelectTextFileButtonClick() {
    const std::wstring current = TextFileEdit.Text();
    // The dialog is told whether the current file's folder still exists, since the stored path may
    // name one that has since gone.
    OpenDialog.StartAt(current, engine::FolderExists(ui::OpenDialog::FolderOf(current)));
    // Choosing a file means reading the text from it.
    if (OpenDialog.Execute(Handle())) {
        TextFileEdit.SetText(OpenDialog.FileName);
        TextFileCheck.SetChecked(true);
    }
}
