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

// One paragraph a line, each wrapped by the memo to the window; an empty line between them. A
// paragraph of no text (the flash limit's, while there is none) leaves no gap.
std::wstring THelpForm::HelpText() {
    std::wstring text(ui::Text(TextId::HelpText));
    for (TextId part : {TextId::HelpFlashLimitParagraph, TextId::HelpFeatures}) {
        const std::wstring_view paragraph = ui::Text(part);
        if (paragraph.empty()) continue;
        text += L"\r\n\r\n";
        text += paragraph;
    }
    return text;
}

void THelpForm::BuildControls() {
    Memo.Create(HelpText(), ui::UiFont(16, ui::clWindowText, ui::fsBold));
}
