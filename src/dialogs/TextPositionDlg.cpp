/*
 * Defines the global window pointer, null until something sets it, and a constructor that gives
 * the base form its caption and fixed size.
 */
#include "TextPositionDlg.h"

TTextPositionForm* TextPositionForm = nullptr;

TTextPositionForm::TTextPositionForm()
    : TForm(ui::FormDesign{.name = L"TTextPositionForm",
                           .caption = L"Позиция текста на экране",
                           .width = 300,
                           .height = 155,
                           .border = ui::BorderKind::Single}) {}
