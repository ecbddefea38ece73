// The folder chooser.
#pragma once
#include "../ui/Form.h"

class TSelectFolderDialog : public ui::TForm {
public:
    TSelectFolderDialog();
};

extern TSelectFolderDialog* SelectFolderDialog;
