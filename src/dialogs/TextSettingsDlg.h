// The text output window: the text's background and the text file.
#pragma once
#include "../ui/Form.h"

class TTextSettingsForm : public ui::TForm {
public:
    TTextSettingsForm();
};

extern TTextSettingsForm* TextSettingsForm;
