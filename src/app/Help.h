// The help window: a resizable window with the read-only help text.
#pragma once
#include "../ui/Controls.h"
#include "../ui/Form.h"

#include <string>

class THelpForm : public ui::TForm {
public:
    THelpForm();
    ui::Memo Memo{*this};

    static std::wstring HelpText();

protected:
    void BuildControls() override;
};
