// The English texts: one entry per id, in the ids' order (see TextsRussian.cpp for where each shows).
#include "Texts.h"

namespace resources {

// A constexpr variable at namespace scope is private to its own source file unless it was declared
// extern before. This declaration gives the table external linkage, so that code in other files
// can link to it; without it the definition below would still compile here, but the users of the
// table would fail to link.
extern const TextEntry kEnglishTexts[kTextCount];
// Rows are found by position, not by searching for their id, so a text is moved or added together
// with its place in TextId. Placeholders are positional too: "At %d Hz: %d ms — %d %s" with 60,
// 17, 1 and "screen refresh" reads "At 60 Hz: 17 ms — 1 screen refresh", and swapping the first
// two numbers' places in the wording would swap their meaning. The few form repeats the many form
// because CountedForm counts on three adjacent ids, even though English never picks the middle
// one.
constexpr TextEntry kEnglishTexts[kTextCount] = {
    // The main window: the two kinds of frame content, the frame text's and the picture's boxes
    // as they start, the buttons, the timing labels, the group captions.
    {TextId::MainTextRadio, L"Text"},
    {TextId::MainPictRadio, L"Picture"},
    {TextId::MainFrameTextDefault, L"Your text goes here"},
    {TextId::MainPictPathNone, L"No picture chosen"},
    {TextId::MainStart, L"Start"},  // also the tray menu's item
    {TextId::MainStop, L"Stop"},  // also the tray menu's item
    {TextId::MainAbout, L"About"},
    {TextId::MainHelp, L"Help"},
    {TextId::MainIntervalLabel, L"Interval between frames:"},
    {TextId::MainDurationLabel, L"Duration of a frame:"},
    {TextId::MainMilliseconds, L"milliseconds"},  // after each of the two numbers
    {TextId::MainContentGroup, L"Frame content"},
    {TextId::MainTimingGroup, L"Frame timing"},
    // The picture chooser's filter: description|patterns.
    {TextId::MainPictureFilter, L"Pictures (*.bmp; *.jpg; *.jpeg; *.png)|*.bmp;*.jpg;*.jpeg;*.png"},
    // The main window's system menu item that opens the options window.
    {TextId::MainOptionsMenuItem, L"&Options…"},
    // The about message's first line; %s: the version.
    {TextId::AboutVersion, L"Vistrel, version %s"},
    // The tray icon's tooltip, while flashing and while stopped, and its menu.
    {TextId::TrayTipFlashing, L"Vistrel — frames are shown"},
    {TextId::TrayTipStopped, L"Vistrel — frames are stopped"},
    {TextId::TrayMenuShow, L"Show"},
    {TextId::TrayMenuExit, L"Exit"},
    // Everything at hand (see TextsRussian.cpp).
    {TextId::MainTryButton, L"T&ry"},
    {TextId::MainOptionsButton, L"O&ptions…"},
    {TextId::MainTextFromFile, L"Text from the file %s"},
    {TextId::TrayMenuPause, L"Pause"},
    {TextId::TrayMenuPauseQuarter, L"For 15 minutes"},
    {TextId::TrayMenuPauseHour, L"For 1 hour"},
    {TextId::TrayMenuPauseUntilStart, L"Until I start again"},
    {TextId::TrayMenuOptions, L"Options…"},
    {TextId::TrayTipPausedUntil, L"Vistrel — paused until %s"},
    {TextId::TrayTipPausedUntilStart, L"Vistrel — paused until started again"},
    {TextId::OptionsKeepOutOfCapture, L"Keep frames out of screen s&haring"},
    {TextId::OptionsCaptureNotWithScreenCopy, L"(window only)"},
    {TextId::AllFilesFilter, L"All files (*.*)|*.*"},
    {TextId::TipFontButton, L"Font of the frame's text"},
    {TextId::TipTextPositionButton, L"Position of the text on the screen"},
    {TextId::TipTextSettingsButton, L"Text background and lines from a file"},
    {TextId::TipOpenPicButton, L"Choose a picture file"},
    {TextId::TipPictPositionButton, L"Position and size of the picture"},
    {TextId::TipPictSettingsButton, L"Pictures from a folder"},
    {TextId::TipTryButton, L"Show one frame now, without switching flashing on"},
    {TextId::TipSelectTextFileButton, L"Choose a text file"},
    {TextId::TipSelectFolderButton, L"Choose a folder of pictures"},
    {TextId::TipScreenCopy, L"The frame is drawn on the screen itself, then the screen is painted back"},
    {TextId::TipOverlay, L"The frame is shown in a window of its own over every window; nothing is painted back"},
    {TextId::TipAllMonitors, L"The frame is shown on every monitor, not only on the main one"},
    {TextId::TipQuietFullScreen, L"No frames while a full-screen program is in front"},
    {TextId::TipOpacity, L"100 is an opaque frame; less lets the screen show through it"},
    {TextId::TipSmoothScaling, L"A picture of another size is scaled smoothly rather than pixel by pixel"},
    {TextId::TipHotKey, L"Press a key combination; it switches flashing on and off from any program"},
    {TextId::TipKeepOutOfCapture,
     L"Frames in a window stay out of screen sharing and recordings (Windows 10 version 2004 and later)"},
    {TextId::HelpFeatures,
     L"     The Options… button of the main window (and the same item of its system menu and of the tray "
     L"icon's menu) opens the options. There you choose how a frame reaches the screen: on the screen "
     L"itself (drawn over the screen, which is then painted back) or in a window of its own over every "
     L"window (nothing is painted back); frames in a window can be kept out of screen sharing and "
     L"recordings (Windows 10 version 2004 and later; frames on the screen itself show in any sharing). "
     L"There too: a frame on the main monitor or on every one, the text and the picture at a random place, "
     L"the frames' opacity, lines and pictures in random order, smooth scaling of pictures, no frames while "
     L"a full-screen program or presentation is open, and the program's language. Tips on the buttons and "
     L"options appear when the pointer rests on them; Esc and Enter close the option windows.\r\n"
     L"\r\n"
     L"     With the notification area icon the program works in the background: a minimised window goes "
     L"into the icon, and a click on the icon brings it back. The icon's menu (right mouse button): "
     L"Start/Stop; Pause for 15 minutes or for 1 hour, after which the frames come back by themselves, or "
     L"until you start again; Options…; Show; Exit. While paused the icon is grey and its tip says until "
     L"when.\r\n"
     L"\r\n"
     L"     In the options you can set a key combination that switches the frames on and off from any "
     L"program, and starting with Windows.\r\n"
     L"\r\n"
     L"     Command line: /start switches the frames on at once; /tray starts in the notification area (when "
     L"the icon is on); /lang=ru or /lang=en chooses the language for one run; /timinglog=file writes a "
     L"line about each frame's timing to the file. Starting the program again brings its open window to "
     L"the front."},
    // Error boxes: the start-with-Windows entry, the hotkey (%s: the key combination).
    {TextId::AutoStartNotWritten, L"Could not write the start with Windows"},
    {TextId::HotKeyTaken,
     L"The key combination %s is taken by another program. Choose another combination for Start/Stop "
     L"in the “Options” window."},
    {TextId::HotKeyNotAssigned, L"Could not assign the key combination %s to Start/Stop."},
    // A PNG file the decoder stops on; %s: the decoder's reason, in its own words.
    {TextId::PngError, L"The PNG picture is damaged or cannot be read (%s)"},
    // Faults told while flashing, each once a Start. %s: the failure's own words, then the file's
    // name and its folder; a window's or a box's caption where the advice names it.
    {TextId::FaultTextFileAtStart,
     L"%s: the text file “%s” in the folder %s. Close it in the program that holds it open, or "
     L"clear the box “%s”."},
    {TextId::FaultTextFile,
     L"%s: the text file “%s” in the folder %s. While it cannot be read, the text of the main window "
     L"flashes; once the file is back, its lines flash again."},
    {TextId::FaultPictureAtStart,
     L"%s: the picture “%s” in the folder %s. Choose another picture with the folder button beside "
     L"its name, or choose “%s”."},
    {TextId::FaultPictureSkipped,
     L"%s: the picture “%s” in the folder %s. Picture frames are skipped; choose another picture, "
     L"then press Stop and Start."},
    {TextId::FaultFolderPicture,
     L"%s: the picture “%s” in the folder %s. It is passed over and the folder's other pictures "
     L"flash; mend or remove the file."},
    // %s: the folder, the words, the name of the last picture tried, the picture window's caption.
    {TextId::FaultFolderUnreadable,
     L"None of the pictures in the folder %s could be shown (%s: “%s”). Flashing has stopped: put "
     L"BMP, JPEG or PNG pictures in the folder or choose another folder in the window “%s”."},
    // %s: the folder, the picture window's caption; or the folder, the single picture's name, the
    // caption.
    {TextId::FaultFolderEmpty,
     L"The folder %s holds no BMP, JPEG or PNG picture. Put pictures in it or choose another folder "
     L"in the window “%s”."},
    {TextId::FaultFolderEmptySingle,
     L"The folder %s holds no BMP, JPEG or PNG picture, so the picture “%s” of the main window "
     L"flashes instead. Put pictures in the folder or choose another folder in the window “%s”."},
    {TextId::FaultFolderMissing,
     L"The picture folder %s is not found: until it is back, the main window's picture flashes, or "
     L"the last one shown. Choose a folder in the window “%s”."},
    {TextId::FaultFolderNothingToShow,
     L"The picture folder %s is not found or holds no BMP, JPEG or PNG picture, and no picture is "
     L"chosen in the main window, so there is nothing to flash. Put pictures in the folder, choose "
     L"another folder in the window “%s”, or choose a picture in the main window."},
    {TextId::FaultTimingLog,
     L"%s: the frame log “%s” in the folder %s. The frames go on without the log; give /timinglog= "
     L"a file that can be written."},
    {TextId::FaultMaskPicture,
     L"%s: the mask picture “%s” in the folder %s. The frames go on without a mask; choose another "
     L"picture for the mask."},
    // The help window: its caption and its text, line by line; paragraphs start with five
    // spaces.
    {TextId::HelpCaption, L"Help"},
    {TextId::HelpText,
     L"Help for “Vistrel”\r\n"
     L"\r\n"
     L"     The program makes the flash-frame effect while you work at the computer as usual: at equal "
     L"intervals a frame with a text or a picture appears over the whole screen for a few milliseconds, "
     L"then the screen is painted back as it was. The suggestive power of this effect is disputed: it has "
     L"been neither proved nor disproved, so the program claims nothing.\r\n"
     L"\r\n"
     L"     The frame's content is chosen in the main window: a text or a picture. A text should be as short "
     L"as possible, best 2 to 3 words; the button with the letter chooses its font. A picture (BMP, JPEG or "
     L"PNG) is chosen with the folder button; it should preferably match the screen's resolution, so that "
     L"it fills the screen undistorted. The crosshair button sets where the text or the picture stands on "
     L"the screen, the gear button the text's background and reading lines from a text file (UTF-8, UTF-16 "
     L"or ANSI), or showing the pictures of a folder one after another. While the text comes from a file, "
     L"the main window names that file in place of its text.\r\n"
     L"\r\n"
     L"     The interval between frames sets how often a frame appears on the screen, and the duration how "
     L"long it stays there. Both are given in milliseconds: the interval from 300 to 9999, the duration "
     L"from 1 to 250. Remember that 1000 milliseconds make one second. Start switches the frames on, Stop "
     L"switches them off; Try shows one frame at once, as the next frame would be shown, without switching "
     L"the frames on. Every setting is kept until the next start."},
    // The options window's line under the choices: the frame's time (%d: milliseconds), or on a
    // composed display (%d: hertz, %d: milliseconds, %d: refreshes, %s: the counted word).
    {TextId::FrameOnScreen, L"Frame on screen: %d ms"},
    {TextId::FrameAtRefreshRate, L"At %d Hz: %d ms — %d %s"},
    {TextId::RefreshesOne, L"screen refresh"},  // 1
    {TextId::RefreshesFew, L"screen refreshes"},  // the same as many
    {TextId::RefreshesMany, L"screen refreshes"},  // 0, 2, 3…
    // The text position window: caption, the horizontal list, the vertical list, the labels.
    {TextId::TextPositionCaption, L"Text position on the screen"},
    {TextId::TextPositionLeft, L"Left"},
    {TextId::TextPositionCenter, L"Centre"},
    {TextId::TextPositionRight, L"Right"},
    {TextId::TextPositionScreenWidth, L"Screen width"},
    {TextId::TextPositionTop, L"Top"},
    {TextId::TextPositionMiddle, L"Middle"},
    {TextId::TextPositionBottom, L"Bottom"},
    {TextId::TextPositionHorizontalLabel, L"Horizontal alignment of the text:"},
    {TextId::TextPositionVerticalLabel, L"Vertical alignment of the text:"},
    // The text settings window; the text file chooser's filter.
    {TextId::TextSettingsCaption, L"Text settings"},
    {TextId::TextSettingsBackgroundCheck, L"Text on a background"},
    {TextId::TextSettingsColorButton, L"Background colour"},
    {TextId::TextSettingsFileCheck, L"Take text from a file"},
    {TextId::TextSettingsFileFilter, L"Text file (*.txt)|*.txt"},
    // The picture position window.
    {TextId::PictPositionCaption, L"Picture position and size"},
    {TextId::PictPositionOwnSize, L"Original"},
    {TextId::PictPositionFitToScreen, L"Fit to screen"},
    {TextId::PictPositionCellGroup, L"Picture position"},
    {TextId::PictPositionSizeGroup, L"Picture size"},
    // The picture settings window.
    {TextId::PictSettingsCaption, L"Picture settings"},
    {TextId::PictSettingsFolderCheck, L"Load pictures from a folder"},
    // The folder chooser: caption and its OK button.
    {TextId::SelectFolderCaption, L"Choose a folder"},
    {TextId::SelectFolderOk, L"Choose"},
    // The options window: caption, choices ("&" before each Alt letter: one per window, never a
    // caption's first letter nor a capital), the language choice, which reads the same in every
    // language, and the line shown while it differs from the running one, the group captions.
    {TextId::OptionsCaption, L"Options"},
    {TextId::OptionsScreenCopy, L"On the &screen itself"},
    {TextId::OptionsOverlay, L"In a &window over the screen"},
    {TextId::OptionsPrimaryMonitor, L"On the &main monitor"},
    {TextId::OptionsAllMonitors, L"On &every monitor"},
    {TextId::OptionsQuietFullScreen, L"No &frames while a full-screen program or presentation is open"},
    {TextId::OptionsRandomOrder, L"In &random order"},
    {TextId::OptionsSmoothScaling, L"Smooth &picture scaling"},
    {TextId::OptionsTrayIcon, L"Notification area &icon"},
    {TextId::OptionsAutoStart, L"S&tart with Windows"},
    {TextId::OptionsHotKeyLabel, L"Start/Stop from an&y program:"},
    {TextId::OptionsLanguageLabel, L"Язык / Language:"},
    {TextId::OptionsRussian, L"Русский"},
    {TextId::OptionsEnglish, L"English"},
    {TextId::OptionsLanguageNextStart, L"The language changes at the next start of the program."},
    {TextId::OptionsFramesGroup, L"Showing frames"},
    {TextId::OptionsOrderGroup, L"Lines from a file and pictures from a folder"},
    {TextId::OptionsBackgroundGroup, L"In the background"},
    {TextId::OptionsLookGroup, L"Place and opacity of frames"},
    {TextId::OptionsTextRandomPlace, L"Te&xt at a random place"},
    {TextId::OptionsPictRandomPlace, L"Pi&cture at a random place"},
    {TextId::OptionsOpacityLabel, L"Frames' &opacity, %:"},
    // The settings file, and the options window's row that saves and loads one.
    {TextId::SettingsFileReadOnly, L"The settings were read from \"%s\", but it cannot be written: the file is read-only or on a write-protected medium. Changed settings will not be saved. To keep them, clear the file's read-only attribute or copy the program's folder to a place you can write to."},
    {TextId::SettingsFileUnreadable, L"The settings file \"%s\" cannot be read. The program runs on its defaults and leaves the file as it is. Close any program that holds it or check your rights to it, then start Vistrel again."},
    {TextId::SettingsFileDamaged, L"The settings file \"%s\" is damaged (line %d). The program runs on its defaults and leaves the file as it is: correct that line or delete the file, then start Vistrel again."},
    {TextId::SettingsFileNotWritten, L"Could not write the settings to \"%s\"; it keeps the ones it had. Check that the disk has room and that the program's folder can be written to."},
    {TextId::OptionsSettingsGroup, L"All settings"},
    {TextId::OptionsExport, L"Sa&ve to a file…"},
    {TextId::OptionsImport, L"Loa&d from a file…"},
    {TextId::OptionsSettingsInRegistry, L"Kept in the Windows registry."},
    {TextId::OptionsSettingsInFile, L"Kept in Vistrel.ini beside the program."},
    {TextId::OptionsAutoStartInRegistry, L"The start with Windows is written to the registry."},
    {TextId::SettingsFileFilter, L"Settings files (*.ini)|*.ini"},
    {TextId::ExportNotWritten, L"Could not write \"%s\". Check that the disk has room and that the folder can be written to."},
    {TextId::ImportUnreadable, L"The file \"%s\" cannot be read; nothing was taken from it."},
    {TextId::ImportDamaged, L"The file \"%s\" is damaged (line %d); nothing was taken from it."},
    {TextId::ImportSkipped, L"Everything was taken from \"%s\" except the values below, which keep what they had:"},
    // Flashing safely.
    {TextId::FlashWarning,
     L"Warning: this program flashes the screen. Flashing light can trigger seizures in people "
     L"with photosensitive epilepsy, some of whom have never had a seizure before.\r\n\r\n"
     L"With the flash limit on (as it is unless you turn it off), a frame that brightens, darkens "
     L"or reddens a large part of the screen never comes more than three times in any one second: "
     L"such a frame waits for its turn. The limit is set in the options window (the main window's "
     L"\u201cOptions\u2026\u201d button), \u201cNo more than three bright flashes a second\u201d.\r\n\r\n"
     L"If you, or anyone who sees your screen, has ever had a seizure, do not use the program."},
    {TextId::FlashStartQuestion, L"Start flashing?"},
    {TextId::FlashLimitOffQuestion, L"Turn the flash limit off all the same?"},
    {TextId::OptionsFlashLimit, L"No more than three &bright flashes a second"},
    {TextId::NoPictureChosen,
     L"No picture is chosen, so there is nothing to flash. Choose a picture file with the button beside "
     L"the picture's box, or a folder of pictures in the picture settings, or choose the text frame"},
    // OK (the options window) and Cancel (the options window, the folder chooser).
    {TextId::Ok, L"OK"},
    {TextId::Cancel, L"Cancel"},
    // The mask window and the options window's button that opens it.
    {TextId::MaskCaption, L"Mask and interval"},
    {TextId::MaskGroup, L"Mask after the frame"},
    {TextId::MaskNone, L"N&o mask"},
    {TextId::MaskFromFrame, L"A &pattern made from the frame"},
    {TextId::MaskPicture, L"A picture &file:"},
    {TextId::MaskDurationLabel, L"Mask's &duration:"},
    {TextId::MaskMilliseconds, L"ms"},
    {TextId::MaskOnScreen, L"Mask on screen: %d ms"},
    {TextId::MaskAtRefreshRate, L"Mask at %d Hz: %d ms — %d %s"},
    {TextId::MaskBefore, L"Mask &before the frame too, as long"},
    {TextId::IntervalGroup, L"Interval between frames"},
    {TextId::IntervalVaries, L"Random &interval, up to:"},
    {TextId::IntervalFixedLine, L"Frames come every %d ms (the main window's interval)."},
    {TextId::IntervalSpreadLine, L"Each interval at random: from %d to %d ms."},
    {TextId::IntervalBoundBelowLine, L"The bound is not above the main window's interval: frames come every %d ms."},
    {TextId::MaskNoPictureChosen,
     L"The mask is to be a picture file, but no file is chosen. Choose one with the button beside its box in "
     L"the \u201cMask and interval\u201d window, or another kind of mask"},
    {TextId::OptionsMaskButton, L"Mas&k…"},
    {TextId::TipMaskButton, L"A mask after the frame (and before it) and a random interval"},
    {TextId::TipMaskFromFrame,
     L"For a text, random letters of the same font and colours in its place; for a picture, its own "
     L"blocks shuffled"},
    {TextId::TipMaskPicture, L"A picture of yours in the frame's place, fitted to its size"},
    {TextId::TipSelectMaskButton, L"Choose the mask's picture file"},
    {TextId::TipMaskBefore, L"The mask comes before the frame too, as long, and turns straight into the frame"},
    {TextId::TipIntervalVaries, L"Each interval is drawn at random between the main window's interval and this bound"},
    {TextId::HelpMask,
     L"     The Mask… button of the options window opens the \u201cMask and interval\u201d window. A mask "
     L"replaces the frame at once, over exactly its place, for its own duration (1\u2013250 ms); then the "
     L"screen is put back: the frame is perceived without being read. The mask is a pattern made from the "
     L"frame (for a text, random letters of the same font and colours; for a picture, its own blocks "
     L"shuffled) or a picture file of yours, fitted to the frame's place. With \u201cMask before the "
     L"frame too, as long\u201d the same mask also comes first. On a composed display the window says what the mask "
     L"really lasts (a whole number of screen refreshes). The same window sets a random interval: each "
     L"interval is drawn at random between the main window's interval and the bound you give (300\u2013"
     L"9999 ms), so that frames do not come on a beat."},
};
// Runs while compiling, which is possible because the table is constexpr, and compares each row's
// id with the row's index. Two swapped rows fail at the first of them. The array's size is fixed,
// so rows left off the end would be zero-filled, with id 0 at a later index, and fail as well.
// Only ids are compared: an empty text, or placeholders that differ in kind or order from another
// language's, pass unnoticed, so compare those with the other table when a wording changes.
static_assert(InIdOrder(kEnglishTexts), "every id once, in order");

}  // namespace resources
