// The Russian texts, the program's first language: one entry per id, in the ids' order.
#include "Texts.h"

namespace resources {

extern const TextEntry kRussianTexts[kTextCount];
constexpr TextEntry kRussianTexts[kTextCount] = {
    // The main window: the two kinds of frame content, the frame text's and the picture's boxes
    // as they start, the buttons, the timing labels, the group captions.
    {TextId::MainTextRadio, L"Текст"},
    {TextId::MainPictRadio, L"Изображение"},
    {TextId::MainFrameTextDefault, L"Здесь должен быть ваш текст"},
    {TextId::MainPictPathNone, L"Изображение не выбрано"},
    {TextId::MainStart, L"Старт"},  // also the tray menu's item
    {TextId::MainStop, L"Стоп"},    // also the tray menu's item
    {TextId::MainAbout, L"О программе"},
    {TextId::MainHelp, L"Справка"},
    {TextId::MainIntervalLabel, L"Интервал между показами кадра:"},
    {TextId::MainDurationLabel, L"Длительность показа кадра:"},
    {TextId::MainMilliseconds, L"миллисекунд"},  // after each of the two numbers
    {TextId::MainContentGroup, L"Содержимое кадра"},
    {TextId::MainTimingGroup, L"Время кадра"},
    // The picture chooser's filter: description|patterns.
    {TextId::MainPictureFilter, L"Графические файлы (*.bmp; *.jpg; *.jpeg; *.png)|*.bmp;*.jpg;*.jpeg;*.png"},
    // The main window's system menu item that opens the options window.
    {TextId::MainOptionsMenuItem, L"&Дополнительно…"},
    // The about message's first line; %s: the version.
    {TextId::AboutVersion, L"Vistrel, версия %s"},
    // The tray icon's tooltip, while flashing and while stopped, and its menu.
    {TextId::TrayTipFlashing, L"Vistrel — кадры показываются"},
    {TextId::TrayTipStopped, L"Vistrel — показ кадров остановлен"},
    {TextId::TrayMenuShow, L"Показать"},
    {TextId::TrayMenuExit, L"Выход"},
    // Everything at hand: Try and the options button of the main window ("&" before the Alt
    // letter), the text box's line while the text comes from a file, the tray's pause and
    // options items, the tooltip while paused (%s: the time), the capture option and what it
    // says with the screen copy, the choosers' last filter, the tooltips.
    {TextId::MainTryButton, L"Про&ба"},
    {TextId::MainOptionsButton, L"Дополни&тельно…"},
    {TextId::MainTextFromFile, L"Текст из файла %s"},
    {TextId::TrayMenuPause, L"Пауза"},
    {TextId::TrayMenuPauseQuarter, L"На 15 минут"},
    {TextId::TrayMenuPauseHour, L"На 1 час"},
    {TextId::TrayMenuPauseUntilStart, L"До следующего старта"},
    {TextId::TrayMenuOptions, L"Дополнительно…"},
    {TextId::TrayTipPausedUntil, L"Vistrel — пауза до %s"},
    {TextId::TrayTipPausedUntilStart, L"Vistrel — пауза до следующего старта"},
    {TextId::OptionsKeepOutOfCapture, L"Не показывать кадры в &демонстрации экрана"},
    {TextId::OptionsCaptureNotWithScreenCopy, L"(только в окне)"},
    {TextId::AllFilesFilter, L"Все файлы (*.*)|*.*"},
    {TextId::TipFontButton, L"Шрифт текста кадра"},
    {TextId::TipTextPositionButton, L"Положение текста на экране"},
    {TextId::TipTextSettingsButton, L"Фон текста и строки из файла"},
    {TextId::TipOpenPicButton, L"Выбрать файл изображения"},
    {TextId::TipPictPositionButton, L"Положение и размер изображения"},
    {TextId::TipPictSettingsButton, L"Изображения из папки"},
    {TextId::TipTryButton, L"Показать один кадр сейчас, не включая показ"},
    {TextId::TipSelectTextFileButton, L"Выбрать текстовый файл"},
    {TextId::TipSelectFolderButton, L"Выбрать папку с изображениями"},
    {TextId::TipScreenCopy,
     L"Кадр рисуется прямо на экране, затем экран восстанавливается"},
    {TextId::TipOverlay, L"Кадр показывается в собственном окне поверх всех окон; экран не перерисовывается"},
    {TextId::TipAllMonitors, L"Кадр показывается на каждом мониторе, а не только на основном"},
    {TextId::TipQuietFullScreen, L"Кадры не показываются, пока на переднем плане полноэкранная программа"},
    {TextId::TipOpacity, L"100 — непрозрачный кадр; меньше — сквозь кадр видно экран"},
    {TextId::TipSmoothScaling, L"Изображение другого размера масштабируется плавно, а не по точкам"},
    {TextId::TipHotKey, L"Нажмите сочетание клавиш; оно включает и выключает показ из любой программы"},
    {TextId::TipKeepOutOfCapture,
     L"Кадры в окне не попадают в демонстрацию экрана и запись (Windows 10 версии 2004 и новее)"},
    {TextId::HelpFeatures,
     L"     Кнопка «Дополнительно…» главного окна (и тот же пункт в его системном меню и в меню значка) "
     L"открывает дополнительные параметры. В них выбирается, как кадр попадает на экран: на самом экране "
     L"(кадр рисуется поверх экрана, затем экран восстанавливается) или в собственном окне поверх всех окон "
     L"(ничего не перерисовывается); кадры в окне можно не показывать в демонстрации экрана и записи "
     L"(Windows 10 версии 2004 и новее; кадры на самом экране видны в любой демонстрации). Там же: кадр на "
     L"основном мониторе или на всех, текст и изображение в случайном месте, непрозрачность кадров, строки "
     L"и изображения в случайном порядке, плавное масштабирование изображений, тишина, пока открыта "
     L"полноэкранная программа или презентация, и язык программы. Подсказки к кнопкам и параметрам "
     L"появляются, если задержать на них указатель; Esc и Enter закрывают окна параметров.\r\n"
     L"\r\n"
     L"     Со значком в области уведомлений программа работает в фоне: свёрнутое окно уходит в значок, щелчок "
     L"по значку возвращает его. Меню значка (правая кнопка мыши): «Старт»/«Стоп»; «Пауза» на 15 минут "
     L"или на 1 час, после чего показ включается сам, или до следующего старта; «Дополнительно…»; "
     L"«Показать»; «Выход». Во время паузы значок серый, а его подсказка говорит, до какого времени "
     L"пауза.\r\n"
     L"\r\n"
     L"     В дополнительных параметрах можно задать сочетание клавиш, которое включает и выключает показ "
     L"кадров из любой программы, и запуск вместе с Windows.\r\n"
     L"\r\n"
     L"     Командная строка: /start — сразу включить показ кадров; /tray — запуститься в области "
     L"уведомлений (когда значок включён); /lang=ru или /lang=en — язык на один запуск; "
     L"/timinglog=файл — записывать в файл строку о времени каждого кадра. Повторный запуск программы "
     L"выводит вперёд уже открытое окно."},
    // Error boxes: the start-with-Windows entry, the hotkey (%s: the key combination).
    {TextId::AutoStartNotWritten, L"Не удалось записать запуск вместе с Windows"},
    {TextId::HotKeyTaken,
     L"Сочетание клавиш %s уже занято другой программой. Выберите для Старт/Стоп другое сочетание "
     L"в окне «Дополнительные параметры»."},
    {TextId::HotKeyNotAssigned, L"Не удалось назначить сочетание клавиш %s для Старт/Стоп."},
    // A PNG file the decoder stops on; %s: the decoder's reason, in its own words.
    {TextId::PngError, L"Изображение PNG повреждено или не читается (%s)"},
    // Faults told while flashing, each once a Start. %s: the failure's own words, then the file's
    // name and its folder; a window's or a box's caption where the advice names it.
    {TextId::FaultTextFileAtStart,
     L"%s: текстовый файл «%s» в папке %s. Закройте его в программе, которая держит его открытым, "
     L"или снимите флажок «%s»."},
    {TextId::FaultTextFile,
     L"%s: текстовый файл «%s» в папке %s. Пока его нельзя прочитать, показывается текст из главного "
     L"окна; когда файл появится снова, строки опять берутся из него."},
    {TextId::FaultPictureAtStart,
     L"%s: изображение «%s» в папке %s. Выберите другое изображение кнопкой с папкой рядом с его "
     L"именем или выберите «%s»."},
    {TextId::FaultPictureSkipped,
     L"%s: изображение «%s» в папке %s. Кадры с изображением пропускаются; выберите другое "
     L"изображение и нажмите «Стоп» и «Старт»."},
    {TextId::FaultFolderPicture,
     L"%s: изображение «%s» в папке %s. Оно пропускается, показываются остальные изображения "
     L"папки; исправьте или уберите этот файл."},
    // %s: the folder, the words, the name of the last picture tried, the picture window's caption.
    {TextId::FaultFolderUnreadable,
     L"Ни одно изображение папки %s не удалось показать (%s: «%s»). Показ кадров остановлен: "
     L"положите в папку изображения BMP, JPEG или PNG или выберите другую папку в окне «%s»."},
    // %s: the folder, the picture window's caption; or the folder, the single picture's name, the
    // caption.
    {TextId::FaultFolderEmpty,
     L"В папке %s нет изображений BMP, JPEG или PNG. Положите их в папку или выберите другую папку "
     L"в окне «%s»."},
    {TextId::FaultFolderEmptySingle,
     L"В папке %s нет изображений BMP, JPEG или PNG, поэтому показывается изображение «%s» из "
     L"главного окна. Положите изображения в папку или выберите другую папку в окне «%s»."},
    {TextId::FaultFolderMissing,
     L"Папка изображений %s не найдена: пока её нет, показывается изображение из главного окна или "
     L"последнее показанное. Выберите папку в окне «%s»."},
    {TextId::FaultFolderNothingToShow,
     L"Папка изображений %s не найдена или в ней нет изображений BMP, JPEG или PNG, а в главном окне "
     L"изображение не выбрано, поэтому показывать нечего. Положите изображения в папку, выберите "
     L"другую папку в окне «%s» или выберите изображение в главном окне."},
    {TextId::FaultTimingLog,
     L"%s: файл журнала кадров «%s» в папке %s. Кадры показываются без журнала; укажите в ключе "
     L"/timinglog= файл, который можно записывать."},
    {TextId::FaultMaskPicture,
     L"%s: изображение маски «%s» в папке %s. Кадры показываются без маски; выберите другое "
     L"изображение для маски."},
    // The help window: its caption and its text, line by line; paragraphs start with five
    // spaces.
    {TextId::HelpCaption, L"Справка"},
    {TextId::HelpText,
     L"Справка к программе “Vistrel”\r\n"
     L"\r\n"
     L"     Программа создаёт эффект кадра-вспышки во время обычной работы за компьютером: через равные "
     L"промежутки времени поверх всего экрана на несколько миллисекунд появляется кадр с текстом или "
     L"изображением, после чего экран восстанавливается таким, каким был. Внушающая сила этого эффекта "
     L"остаётся предметом споров: она не доказана и не опровергнута, поэтому программа ничего не "
     L"утверждает.\r\n"
     L"\r\n"
     L"     Содержимое кадра выбирается в главном окне: текст или изображение. Текст должен быть как можно "
     L"короче, лучше всего 2–3 слова; кнопка с буквой выбирает его шрифт. Изображение (BMP, JPEG или PNG) "
     L"выбирается кнопкой с папкой; желательно подобрать его под разрешение экрана, тогда оно займёт весь "
     L"экран без искажений. Кнопка с перекрестием задаёт положение текста или изображения на экране, "
     L"кнопка с шестерёнкой — фон текста и чтение строк из текстового файла (UTF-8, UTF-16 или ANSI) "
     L"либо показ изображений из папки одно за другим. Пока текст берётся из файла, главное окно называет "
     L"этот файл вместо своего текста.\r\n"
     L"\r\n"
     L"     Интервал между показами задаёт, как часто кадр появляется на экране, а длительность показа — "
     L"сколько времени он остаётся на экране. Обе величины задаются в миллисекундах: интервал от 300 до "
     L"9999, длительность от 1 до 250. Напоминаем, что 1000 миллисекунд составляют одну секунду. Кнопка "
     L"«Старт» включает показ кадров, «Стоп» выключает его; кнопка «Проба» показывает один кадр сразу, "
     L"таким, каким его покажет следующий показ, не включая показ кадров. Все настройки сохраняются до "
     L"следующего запуска."},
    // The options window's line under the choices: the frame's time (%d: milliseconds), or on a
    // composed display (%d: hertz, %d: milliseconds, %d: refreshes, %s: the counted word).
    {TextId::FrameOnScreen, L"Кадр на экране: %d мс"},
    {TextId::FrameAtRefreshRate, L"При %d Гц: %d мс — %d %s"},
    {TextId::RefreshesOne, L"обновление экрана"},   // 1, 21, 31…
    {TextId::RefreshesFew, L"обновления экрана"},   // 2–4, 22–24…
    {TextId::RefreshesMany, L"обновлений экрана"},  // 0, 5–20, 25–30…
    // The text position window: caption, the horizontal list, the vertical list, the labels.
    {TextId::TextPositionCaption, L"Позиция текста на экране"},
    {TextId::TextPositionLeft, L"По левому краю"},
    {TextId::TextPositionCenter, L"По центру"},
    {TextId::TextPositionRight, L"По правому краю"},
    {TextId::TextPositionScreenWidth, L"По ширине экрана"},
    {TextId::TextPositionTop, L"По верхнему краю"},
    {TextId::TextPositionMiddle, L"По центру"},
    {TextId::TextPositionBottom, L"По нижнему краю"},
    {TextId::TextPositionHorizontalLabel, L"Горизонтальное выравнивание текста:"},
    {TextId::TextPositionVerticalLabel, L"Вертикальное выравнивание текста:"},
    // The text settings window; the text file chooser's filter.
    {TextId::TextSettingsCaption, L"Параметры вывода текста"},
    {TextId::TextSettingsBackgroundCheck, L"Выводить текст на фоне"},
    {TextId::TextSettingsColorButton, L"Выбрать цвет фона"},
    {TextId::TextSettingsFileCheck, L"Брать текст из файла"},
    {TextId::TextSettingsFileFilter, L"Текстовый файл (*.txt)|*.txt"},
    // The picture position window.
    {TextId::PictPositionCaption, L"Позиция и размер изображения"},
    {TextId::PictPositionOwnSize, L"Исходный"},
    {TextId::PictPositionFitToScreen, L"По размеру экрана"},
    {TextId::PictPositionCellGroup, L"Позиция изображения"},
    {TextId::PictPositionSizeGroup, L"Размер изображения"},
    // The picture settings window.
    {TextId::PictSettingsCaption, L"Параметры вывода изображения"},
    {TextId::PictSettingsFolderCheck, L"Загружать изображения из папки"},
    // The folder chooser: caption and its OK button.
    {TextId::SelectFolderCaption, L"Выбор папки"},
    {TextId::SelectFolderOk, L"Выбрать"},
    // The options window: caption, choices ("&" before each Alt letter: one per window, never a
    // caption's first letter nor a capital), the language choice, which reads the same in every
    // language, and the line shown while it differs from the running one, the group captions.
    {TextId::OptionsCaption, L"Дополнительные параметры"},
    {TextId::OptionsScreenCopy, L"На самом &экране"},
    {TextId::OptionsOverlay, L"В &окне поверх экрана"},
    {TextId::OptionsPrimaryMonitor, L"На основном &мониторе"},
    {TextId::OptionsAllMonitors, L"На &всех мониторах"},
    {TextId::OptionsQuietFullScreen, L"Не показывать &кадры, пока открыта полноэкранная программа или презентация"},
    {TextId::OptionsRandomOrder, L"В &случайном порядке"},
    {TextId::OptionsSmoothScaling, L"Плавное масштаби&рование"},
    {TextId::OptionsTrayIcon, L"Значок в области &уведомлений"},
    {TextId::OptionsAutoStart, L"За&пускать вместе с Windows"},
    {TextId::OptionsHotKeyLabel, L"Старт/Стоп из &любой программы:"},
    {TextId::OptionsLanguageLabel, L"Язык / Language:"},
    {TextId::OptionsRussian, L"Русский"},
    {TextId::OptionsEnglish, L"English"},
    {TextId::OptionsLanguageNextStart, L"Язык изменится при следующем запуске программы."},
    {TextId::OptionsFramesGroup, L"Показ кадров"},
    {TextId::OptionsOrderGroup, L"Строки из файла и изображения из папки"},
    {TextId::OptionsBackgroundGroup, L"Работа в фоне"},
    {TextId::OptionsLookGroup, L"Место и прозрачность кадров"},
    {TextId::OptionsTextRandomPlace, L"Текст в слу&чайном месте"},
    {TextId::OptionsPictRandomPlace, L"Изображение в случайном мес&те"},
    {TextId::OptionsOpacityLabel, L"Непро&зрачность кадров, %:"},
    // The settings file, and the options window's row that saves and loads one.
    {TextId::SettingsFileReadOnly, L"Настройки взяты из файла «%s», но записать в него нельзя: он только для чтения или лежит на носителе, защищённом от записи. Изменения настроек не сохранятся. Чтобы они сохранялись, снимите с файла атрибут «Только чтение» или скопируйте папку программы туда, где можно писать."},
    {TextId::SettingsFileUnreadable, L"Файл настроек «%s» не удаётся прочитать. Программа работает с настройками по умолчанию и не изменит этот файл. Закройте программу, которая его держит, или проверьте права на него и запустите Vistrel снова."},
    {TextId::SettingsFileDamaged, L"Файл настроек «%s» повреждён (строка %d). Программа работает с настройками по умолчанию и не изменит этот файл: исправьте эту строку или удалите файл и запустите Vistrel снова."},
    {TextId::SettingsFileNotWritten, L"Не удалось записать настройки в файл «%s»; в нём остались прежние. Проверьте, что на диске есть место и в папку программы можно писать."},
    {TextId::OptionsSettingsGroup, L"Все настройки"},
    {TextId::OptionsExport, L"Со&хранить в файл…"},
    {TextId::OptionsImport, L"Загрузить из &файла…"},
    {TextId::OptionsSettingsInRegistry, L"Хранятся в реестре Windows."},
    {TextId::OptionsSettingsInFile, L"Хранятся в файле Vistrel.ini рядом с программой."},
    {TextId::OptionsAutoStartInRegistry, L"Запуск вместе с Windows записывается в реестр."},
    {TextId::SettingsFileFilter, L"Файлы настроек (*.ini)|*.ini"},
    {TextId::ExportNotWritten, L"Не удалось записать файл «%s». Проверьте, что на диске есть место и в папку можно писать."},
    {TextId::ImportUnreadable, L"Файл «%s» не удаётся прочитать; из него ничего не взято."},
    {TextId::ImportDamaged, L"Файл «%s» повреждён (строка %d); из него ничего не взято."},
    {TextId::ImportSkipped, L"Из файла «%s» взято всё, кроме значений ниже: у них остались прежние."},
    // Flashing safely.
    {TextId::FlashWarning,
     L"Внимание: программа показывает на экране вспышки. Мигающий свет может вызвать приступ у людей "
     L"со светочувствительной эпилепсией, в том числе у тех, у кого приступов раньше не было.\r\n\r\n"
     L"Пока включено ограничение вспышек (а оно включено, пока вы его не выключите), кадр, который "
     L"осветляет, затемняет или окрашивает в красный большую часть экрана, появляется не чаще трёх "
     L"раз в любую секунду: такой кадр ждёт своей очереди. Ограничение задаётся в окне "
     L"\u00abДополнительно\u2026\u00bb (кнопка главного окна), флажок \u00abНе больше трёх "
     L"ярких вспышек в секунду\u00bb.\r\n\r\n"
     L"Если у вас или у того, кто видит ваш экран, когда-либо был приступ, не пользуйтесь программой."},
    {TextId::FlashStartQuestion, L"Начать показ кадров?"},
    {TextId::FlashLimitOffQuestion, L"Всё равно выключить ограничение вспышек?"},
    {TextId::OptionsFlashLimit, L"Не больше трёх ярких вспы&шек в секунду"},
    {TextId::NoPictureChosen,
     L"Изображение не выбрано, показывать нечего. Выберите файл изображения кнопкой рядом с его полем "
     L"или папку с изображениями в параметрах изображения либо выберите кадр с текстом"},
    // OK (the options window) and Cancel (the options window, the folder chooser).
    {TextId::Ok, L"ОК"},
    {TextId::Cancel, L"Отмена"},
    // The mask window and the options window's button that opens it.
    {TextId::MaskCaption, L"Маска и интервал"},
    {TextId::MaskGroup, L"Маска после кадра"},
    {TextId::MaskNone, L"Бе&з маски"},
    {TextId::MaskFromFrame, L"Узор из &самого кадра"},
    {TextId::MaskPicture, L"Изображение из &файла:"},
    {TextId::MaskDurationLabel, L"Дл&ительность маски:"},
    {TextId::MaskMilliseconds, L"мс"},
    {TextId::MaskOnScreen, L"Маска на экране: %d мс"},
    {TextId::MaskAtRefreshRate, L"Маска при %d Гц: %d мс — %d %s"},
    {TextId::MaskBefore, L"Маска и &перед кадром, столько же"},
    {TextId::IntervalGroup, L"Интервал между кадрами"},
    {TextId::IntervalVaries, L"Случайный и&нтервал, до:"},
    {TextId::IntervalFixedLine, L"Кадры идут через каждые %d мс (интервал главного окна)."},
    {TextId::IntervalSpreadLine, L"Каждый интервал случайный: от %d до %d мс."},
    {TextId::IntervalBoundBelowLine,
     L"Граница не больше интервала главного окна: кадры идут через каждые %d мс."},
    {TextId::MaskNoPictureChosen,
     L"Для маски выбрано изображение из файла, но файл не выбран. Выберите его кнопкой рядом с полем в окне "
     L"«Маска и интервал» или другой вид маски"},
    {TextId::OptionsMaskButton, L"Маск&а…"},
    {TextId::TipMaskButton, L"Маска после кадра (и перед ним) и случайный интервал"},
    {TextId::TipMaskFromFrame,
     L"Для текста — случайные буквы того же шрифта и цвета на месте строки; для изображения — его же "
     L"куски, перемешанные"},
    {TextId::TipMaskPicture, L"Ваше изображение на месте кадра, вписанное в его размер"},
    {TextId::TipSelectMaskButton, L"Выбрать файл изображения для маски"},
    {TextId::TipMaskBefore, L"Маска показывается и до кадра, так же долго, и сразу сменяется кадром"},
    {TextId::TipIntervalVaries,
     L"Каждый интервал выбирается случайно между интервалом главного окна и этой границей"},
    {TextId::HelpMask,
     L"     Кнопка «Маска…» в дополнительных параметрах открывает окно «Маска и интервал». Маска сразу "
     L"сменяет кадр на том же месте и держится свою длительность (1–250 мс), затем экран "
     L"восстанавливается: кадр воспринимается, но не читается. Маска — узор из самого кадра (для текста "
     L"случайные буквы того же шрифта и цвета, для изображения его же перемешанные куски) или ваше "
     L"изображение из файла, вписанное в место кадра. С флажком «Маска и перед кадром, столько же» та "
     L"же маска "
     L"показывается и до кадра. На экране с композицией окно говорит, сколько маска длится на самом деле "
     L"(целое число обновлений экрана). Там же — случайный интервал: каждый интервал выбирается случайно "
     L"между интервалом главного окна и заданной границей (300–9999 мс), чтобы кадры не шли в такт."},
};
static_assert(InIdOrder(kRussianTexts), "every id once, in order");

}  // namespace resources
