#include "Help.h"

#include "../ui/Application.h"

using resources::TextId;

THelpForm::THelpForm()
    : TForm(ui::FormDesign{.name = L"THelpForm",
                           .caption = std::wstring(ui::Text(TextId::HelpCaption)),
                           .width = 696,
                           .height = 480,
                           .border = ui::BorderKind::Sizeable,
                           .minimizeBox = true,
                           .maximizeBox = true,
                           .fixedSize = false,
                           .fontHeight = 11}) {}

// The help ends with the flashing's warning, in the words the program warns with.
std::wstring THelpForm::HelpText() {
    return std::wstring(ui::Text(TextId::HelpText)) + L"\r\n\r\n" + std::wstring(ui::Text(TextId::FlashWarning));
}

void THelpForm::BuildControls() {
    Memo.Create(HelpText(), ui::UiFont(16, ui::clWindowText, ui::fsBold));
}
