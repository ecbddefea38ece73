#include "SelectFolder.h"

TSelectFolderDialog* SelectFolderDialog = nullptr;

TSelectFolderDialog::TSelectFolderDialog()
    : TForm(ui::FormDesign{.name = L"TSelectFolderDialog",
                           .caption = L"Выбор папки",
                           .width = 291,
                           .height = 306,
                           .clientSize = true,
                           .border = ui::BorderKind::Dialog}) {}
