// The folder chooser: the shell's folders from the desktop down.
#pragma once
#include "../ui/Controls.h"
#include "../ui/Form.h"
#include "../ui/ShellFolderTree.h"

#include <string>

class TSelectFolderDialog : public ui::TForm {
public:
    TSelectFolderDialog();

    ui::ShellFolderTree ShellTreeView{*this};
    ui::Button OkButton{*this};
    ui::Button CancelButton{*this};

    // Shows the chooser modally; true when it was closed with "Выбрать".
    bool Execute();
    // The chosen folder with one trailing "\" after "Выбрать"; empty otherwise.
    const std::wstring& Result() const { return SelectedFolder; }
    // The folder selected when the chooser opens next, when it is there; empty: the desktop.
    std::wstring StartFolder;

    void FormShow();
    void OkButtonClick();
    void CancelButtonClick();

protected:
    void BuildControls() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::wstring SelectedFolder;
    bool chosen_ = false;
};
