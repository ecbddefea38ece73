/*
 * Defines the global window pointer, null until something sets it, and a constructor that gives
 * the base form its caption and fixed size.
 */
#include "PictSettingsDlg.h"

TPictSettingsForm* PictSettingsForm = nullptr;

TPictSettingsForm::TPictSettingsForm()
    : TForm(ui::FormDesign{.name = L"TPictSettingsForm",
                           .caption = L"Параметры вывода изображения",
                           .width = 305,
                           .height = 95,
                           .border = ui::BorderKind::Single}) {}
