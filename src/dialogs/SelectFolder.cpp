#include "SelectFolder.h"

#include "../ui/Application.h"
#include "../ui/Error.h"

using resources::TextId;

TSelectFolderDialog::TSelectFolderDialog()
    : TForm(ui::FormDesign{.name = L"TSelectFolderDialog",
                           .caption = std::wstring(ui::Text(TextId::SelectFolderCaption)),
                           .width = 291,
                           .height = 306,
                           .clientSize = true,
                           .border = ui::BorderKind::Dialog}) {}

void TSelectFolderDialog::BuildControls() {
    // Keyboard order: the tree, then the two buttons; neither is the default or cancel button.
    ShellTreeView.Create({8, 8, 274, 249}, ui::UiFont(11));
    OkButton.Create({8, 270, 75, 25}, ui::Text(TextId::SelectFolderOk), ui::UiFont(11));
    CancelButton.Create({92, 270, 75, 25}, ui::Text(TextId::Cancel), ui::UiFont(11));
    OkButton.OnClick = [this] { OkButtonClick(); };
    CancelButton.OnClick = [this] { CancelButtonClick(); };
}

LRESULT TSelectFolderDialog::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // The folders are read as the chooser is first shown (before it paints), not at start.
    if (msg == WM_SHOWWINDOW && wp) {
        ShellTreeView.Populate();
        if (!StartFolder.empty()) ShellTreeView.SelectPath(StartFolder);
    }
    // Enter chooses the folder selected, as the button does; Esc hides as Cancel does.
    if (msg == WM_COMMAND && lp == 0 && LOWORD(wp) == IDOK) {
        ui::Guarded([this] { OkButtonClick(); });
        return 0;
    }
    return TForm::WndProc(msg, wp, lp);
}

bool TSelectFolderDialog::Execute() {
    FormShow();
    ShowModal();
    return chosen_;
}

void TSelectFolderDialog::FormShow() {
    SelectedFolder.clear();
    chosen_ = false;
}

void TSelectFolderDialog::OkButtonClick() {
    SelectedFolder = ShellTreeView.SelectedPath();
    if (!SelectedFolder.empty() && SelectedFolder.back() != L'\\') SelectedFolder.push_back(L'\\');
    chosen_ = true;
    Close();
}

void TSelectFolderDialog::CancelButtonClick() { Close(); }
