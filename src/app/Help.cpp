#include "Help.h"

#include <array>

THelpForm* HelpForm = nullptr;

namespace {
// One entry per line of the help window; paragraphs start with five spaces.
constexpr std::array<const wchar_t*, 21> kHelpLines = {
    L"Справка к программе “Vistrel”",
    L"",
    L"     Программа создаёт эффект кадра-вспышки во время обычной работы",
    L"за компьютером: через равные промежутки времени поверх всего",
    L"экрана на несколько миллисекунд появляется кадр с текстом или",
    L"изображением, после чего экран восстанавливается таким, каким был.",
    L"Внушающая сила этого эффекта остаётся предметом споров: она не",
    L"доказана и не опровергнута, поэтому программа ничего не утверждает.",
    L"    ",
    L"     Содержимое кадра выбирается в главном окне: текст или",
    L"изображение. Текст должен быть как можно короче, лучше всего",
    L"2–3 слова. Изображение желательно подобрать под разрешение экрана,",
    L"тогда оно займёт весь экран без искажений. Положение кадра и другие",
    L"его параметры настраиваются в окнах параметров.",
    L"",
    L"     Интервал между показами задаёт, как часто кадр появляется",
    L"на экране, а длительность показа - сколько времени он остаётся",
    L"на экране. Обе величины задаются в миллисекундах: интервал от 300",
    L"до 9999, длительность от 1 до 250. Короткий кадр почти незаметен,",
    L"длинный хорошо виден. Настройки сохраняются до следующего запуска.",
    L"Напоминаем, что 1000 миллисекунд составляют одну секунду.",
};
}  // namespace

THelpForm::THelpForm()
    : TForm(ui::FormDesign{.name = L"THelpForm",
                           .caption = L"Справка",
                           .width = 696,
                           .height = 480,
                           .border = ui::BorderKind::Sizeable,
                           .minimizeBox = true,
                           .maximizeBox = true,
                           .fixedSize = false,
                           .fontHeight = 11}) {}

std::wstring THelpForm::HelpText() {
    std::wstring text;
    for (size_t i = 0; i < kHelpLines.size(); ++i) {
        if (i) text += L"\r\n";
        text += kHelpLines[i];
    }
    return text;
}

void THelpForm::BuildControls() {
    Memo.Create(HelpText(), ui::UiFont(16, ui::clWindowText, ui::fsBold));
}
