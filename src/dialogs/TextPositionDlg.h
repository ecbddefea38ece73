// The text position window: where the frame's text goes on the screen.
#pragma once
#include "../ui/Controls.h"
#include "../ui/Form.h"
#include "../ui/ImageComboBox.h"

namespace settings {
class TRegistry;
}

class TTextPositionForm : public ui::TForm {
public:
    TTextPositionForm();

    ui::Label Label1{*this};
    ui::ImageComboBox GAlignCB{*this};  // pictures: ImageList1
    ui::Label Label2{*this};
    ui::ImageComboBox VAlignCB{*this};  // pictures: ImageList2

protected:
    void BuildControls() override;
    void FormCreate() override;
    void FormDestroy() override;

private:
    void WriteSettings(settings::TRegistry& r);
};

extern TTextPositionForm* TextPositionForm;
