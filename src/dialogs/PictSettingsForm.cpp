#include "PictSettingsForm.h"

#include "../resources/resource.h"
#include "../settings/SettingsStore.h"
#include "../ui/Application.h"
#include "SelectFolder.h"

TPictSettingsForm* PictSettingsForm = nullptr;

using resources::TextId;

TPictSettingsForm::TPictSettingsForm()
    : TStoredForm(ui::FormDesign{.name = L"TPictSettingsForm",
                                 .caption = std::wstring(ui::Text(TextId::PictSettingsCaption)),
                                 .width = 305,
                                 .height = 95,
                                 .border = ui::BorderKind::Single}) {}

void TPictSettingsForm::BuildControls() {
    // Keyboard order: the folder field, then the check box; the picture button takes no focus.
    PictFolderEdit.Create({10, 30, 250, 21}, L"", ui::UiFont(11), {.readOnly = true});
    UsedFolderCheckBox.Create({10, 5, 257, 17}, ui::Text(TextId::PictSettingsFolderCheck), ui::UiFont(13), {});
    SelectFolderButton.Create({265, 30, 23, 22}, IDB_GLYPH_OPEN);
    SelectFolderButton.OnClick = [this] { SelectFolderButtonClick(); };
}

void TPictSettingsForm::ReadSettings(settings::TRegistry& r) {
    if (r.ValueExists(L"IsPictFolder")) UsedFolderCheckBox.SetChecked(r.ReadBool(L"IsPictFolder"));
    if (r.ValueExists(L"PictFolderPath")) PictFolderEdit.SetText(r.ReadString(L"PictFolderPath"));
}

// The window's values, in their order, from the state of its controls.
void TPictSettingsForm::WriteSettings(settings::TRegistry& r) {
    r.WriteBool(L"IsPictFolder", UsedFolderCheckBox.Checked());
    r.WriteString(L"PictFolderPath", PictFolderEdit.Text());
}

void TPictSettingsForm::SelectFolderButtonClick() {
    // Only "Выбрать" changes the folder: cancelling or closing the chooser keeps the one the
    // user had, instead of throwing it away.
    if (SelectFolderDialog->Execute()) PictFolderEdit.SetText(SelectFolderDialog->Result());
}
