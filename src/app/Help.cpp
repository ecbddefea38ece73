#include "Help.h"

#include "../core/resources/Languages.h"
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

// One paragraph a line, each wrapped by the memo to the window; an empty line between them. The
// help ends with the flashing's warning, in the words the program warns with.
std::wstring THelpForm::HelpText() {
    const TextId parts[] = {
        TextId::HelpText,      // the program, the frame's content and timing, Try
        TextId::HelpFeatures,  // the options, the tray, the hotkey, the command line (%s: its
                               // language switches)
        TextId::HelpMask,      // the mask and the interval that varies
        TextId::FlashWarning,  // the flash limit
    };
    std::wstring text;
    for (TextId part : parts) {
        if (!text.empty()) text += L"\r\n\r\n";
        text += part == TextId::HelpFeatures ? resources::Format(ui::Text(part), {resources::LanguageSwitches()})
                                             : std::wstring(ui::Text(part));
    }
    return text;
}

void THelpForm::BuildControls() {
    Memo.Create(HelpText(), ui::UiFont(16, ui::clWindowText, ui::fsBold));
}
