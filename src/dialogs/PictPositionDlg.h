// The picture position and size window.
#pragma once
#include "../ui/Form.h"

class TPictPositionForm : public ui::TForm {
public:
    TPictPositionForm();
};

extern TPictPositionForm* PictPositionForm;
