// The picture output window: pictures taken in turn from a folder.
#pragma once
#include "../ui/Form.h"

class TPictSettingsForm : public ui::TForm {
public:
    TPictSettingsForm();
};

extern TPictSettingsForm* PictSettingsForm;
