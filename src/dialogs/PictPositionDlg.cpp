/*
 * Defines the global window pointer, null until something sets it, and a constructor that gives
 * the base form its caption and fixed size.
 */
#include "PictPositionDlg.h"

TPictPositionForm* PictPositionForm = nullptr;

TPictPositionForm::TPictPositionForm()
    : TForm(ui::FormDesign{.name = L"TPictPositionForm",
                           .caption = L"Позиция и размер изображения",
                           .width = 360,
                           .height = 160,
                           .border = ui::BorderKind::Single}) {}
