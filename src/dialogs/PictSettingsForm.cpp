#include "PictSettingsForm.h"

#include "../resources/resource.h"
#include "../ui/Application.h"

using resources::TextId;

namespace {
using settings::ValueId;
using T = TPictSettingsForm;

const settings::Binding<T> kBound[] = {
    {ValueId::IsPictFolder, settings::InCheckBox<&T::UsedFolderCheckBox>()},
    {ValueId::PictFolderPath, settings::InEdit<&T::PictFolderEdit>()},
};
}  // namespace

TPictSettingsForm::TPictSettingsForm(TSelectFolderDialog& folderChooser)
    : TBoundForm(ui::FormDesign{.name = L"TPictSettingsForm",
                                .caption = std::wstring(ui::Text(TextId::PictSettingsCaption)),
                                .width = 305,
                                .height = 95,
                                .border = ui::BorderKind::Single},
                 settings::Group::PictSettings, kBound),
      folderChooser_(folderChooser) {}

void TPictSettingsForm::BuildControls() {
    // Keyboard order: the folder field, then the check box; the picture button takes no focus.
    PictFolderEdit.Create({10, 30, 250, 21}, L"", ui::UiFont(11), {.readOnly = true, .path = true});
    UsedFolderCheckBox.Create({10, 5, 257, 17}, ui::Text(TextId::PictSettingsFolderCheck), ui::UiFont(13), {});
    SelectFolderButton.Create({265, 30, 23, 22}, IDB_GLYPH_OPEN);
    SelectFolderButton.OnClick = [this] { SelectFolderButtonClick(); };
    SelectFolderButton.SetTip(ui::Text(TextId::TipSelectFolderButton));
}

void TPictSettingsForm::SelectFolderButtonClick() {
    // Only "Выбрать" changes the folder: cancelling or closing the chooser keeps the one the
    // user had, instead of throwing it away.
    // It opens at the folder in use.
    folderChooser_.StartFolder = PictFolderEdit.Text();
    if (folderChooser_.Execute()) PictFolderEdit.SetText(folderChooser_.Result());
}
