// The English texts: one entry per id, in the ids' order (see TextsRussian.cpp for where each shows).
#include "Texts.h"

namespace resources {

extern const TextEntry kEnglishTexts[kTextCount];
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
    // OK (the options window) and Cancel (the options window, the folder chooser).
    {TextId::Ok, L"OK"},
    {TextId::Cancel, L"Cancel"},
};
static_assert(InIdOrder(kEnglishTexts), "every id once, in order");

}  // namespace resources
