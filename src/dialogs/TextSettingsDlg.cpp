/*
 * Defines the global window pointer, null until something sets it, and a constructor that gives
 * the base form its caption and fixed size.
 */
#include "TextSettingsDlg.h"

TTextSettingsForm* TextSettingsForm = nullptr;

TTextSettingsForm::TTextSettingsForm()
    : TForm(ui::FormDesign{.name = L"TTextSettingsForm",
                           .caption = L"Параметры вывода текста",
                           .width = 235,
                           .height = 185,
                           .border = ui::BorderKind::Single}) {}
