// The text position window: where the frame's text goes on the screen.
#pragma once
#include "../ui/Form.h"

class TTextPositionForm : public ui::TForm {
public:
    TTextPositionForm();
};

extern TTextPositionForm* TextPositionForm;
