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

    ui::Label HorizontalLabel{*this};
    ui::ImageComboBox GAlignCB{*this};  // with the horizontal alignments' pictures
    ui::Label VerticalLabel{*this};
    ui::ImageComboBox VAlignCB{*this};  // with the vertical alignments' pictures

protected:
    void BuildControls() override;
    void FormCreate() override;
    void FormDestroy() override;

private:
    void WriteSettings(settings::TRegistry& r);
};

extern TTextPositionForm* TextPositionForm;
