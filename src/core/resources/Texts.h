// Every text the program shows: one table per language, and the failure messages, which read
// the same in every language. A text is named by its id; each language's file (TextsRussian.cpp,
// TextsEnglish.cpp) lists every id in this order with its text; TextsMessages.cpp lists the
// messages. Languages.h lists the languages.
// Texts may hold "%s" (a text) and "%d" (a whole number), filled in by Format in their order;
// every language's text of an id has the same ones in the same order.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace resources {

// The stored "Language" value's numbers: the place of each language in Languages.h's table, of
// which only the ones the code names have a name here.
enum class Language { Russian = 0, English = 1 };

enum class TextId {
    // The main window.
    MainTextRadio,
    MainPictRadio,
    MainFrameTextDefault,
    MainPictPathNone,
    MainStart,
    MainStop,
    MainAbout,
    MainHelp,
    MainIntervalLabel,
    MainDurationLabel,
    MainMilliseconds,
    MainContentGroup,
    MainTimingGroup,
    MainPictureFilter,
    MainOptionsMenuItem,
    AboutVersion,
    // The notification area and the program's own messages.
    TrayTipFlashing,
    TrayTipStopped,
    TrayMenuShow,
    TrayMenuExit,
    // Everything at hand: the main window's Try and options buttons and its text-from-a-file
    // line, the tray's pause and options items and the paused tooltips, the options window's
    // capture choice, the choosers' "all files", and the tooltips of the buttons and options.
    MainTryButton,
    MainOptionsButton,
    MainTextFromFile,  // %s: the file's name
    TrayMenuPause,
    TrayMenuPauseQuarter,
    TrayMenuPauseHour,
    TrayMenuPauseUntilStart,
    TrayMenuOptions,
    TrayTipPausedUntil,  // %s: the time flashing comes back
    TrayTipPausedUntilStart,
    OptionsKeepOutOfCapture,
    OptionsCaptureNotWithScreenCopy,
    AllFilesFilter,
    TipFontButton,
    TipTextPositionButton,
    TipTextSettingsButton,
    TipOpenPicButton,
    TipPictPositionButton,
    TipPictSettingsButton,
    TipTryButton,
    TipSelectTextFileButton,
    TipSelectFolderButton,
    TipScreenCopy,
    TipOverlay,
    TipAllMonitors,
    TipQuietFullScreen,
    TipOpacity,
    TipSmoothScaling,
    TipHotKey,
    TipKeepOutOfCapture,
    // The help window after its text: the options, the tray, the hotkey and the command line.
    HelpFeatures,
    AutoStartNotWritten,
    HotKeyTaken,
    HotKeyNotAssigned,
    PngError,
    // Faults told while flashing, each once a Start: the failure's words, the file's name, its
    // folder, and what to do.
    FaultTextFileAtStart,
    FaultTextFile,
    FaultPictureAtStart,
    FaultPictureSkipped,
    FaultFolderPicture,
    FaultFolderUnreadable,
    FaultFolderEmpty,
    FaultFolderEmptySingle,
    FaultFolderMissing,
    FaultFolderNothingToShow,
    FaultTimingLog,
    FaultMaskPicture,
    // The help window.
    HelpCaption,
    HelpText,
    // The options window's line about frame duration.
    FrameOnScreen,
    FrameAtRefreshRate,
    RefreshesOne,
    RefreshesFew,
    RefreshesMany,
    // The text position window.
    TextPositionCaption,
    TextPositionLeft,
    TextPositionCenter,
    TextPositionRight,
    TextPositionScreenWidth,
    TextPositionTop,
    TextPositionMiddle,
    TextPositionBottom,
    TextPositionHorizontalLabel,
    TextPositionVerticalLabel,
    // The text settings window.
    TextSettingsCaption,
    TextSettingsBackgroundCheck,
    TextSettingsColorButton,
    TextSettingsFileCheck,
    TextSettingsFileFilter,
    // The picture position window.
    PictPositionCaption,
    PictPositionOwnSize,
    PictPositionFitToScreen,
    PictPositionCellGroup,
    PictPositionSizeGroup,
    // The picture settings window.
    PictSettingsCaption,
    PictSettingsFolderCheck,
    // The folder chooser.
    SelectFolderCaption,
    SelectFolderOk,
    // The options window.
    OptionsCaption,
    OptionsScreenCopy,
    OptionsOverlay,
    OptionsPrimaryMonitor,
    OptionsAllMonitors,
    OptionsQuietFullScreen,
    OptionsRandomOrder,
    OptionsSmoothScaling,
    OptionsTrayIcon,
    OptionsAutoStart,
    OptionsHotKeyLabel,
    OptionsLanguageLabel,
    OptionsLanguageNextStart,
    OptionsFramesPage,
    OptionsProgramPage,
    OptionsFramesGroup,
    OptionsOrderGroup,
    OptionsBackgroundGroup,
    OptionsLookGroup,
    OptionsTextRandomPlace,
    OptionsPictRandomPlace,
    OptionsOpacityLabel,
    // The settings file: what cannot be kept in it (%s: its path, %d: a line), and the options
    // window's row that saves every value to such a file and loads one.
    SettingsFileReadOnly,
    SettingsFileUnreadable,
    SettingsFileDamaged,
    SettingsFileNotWritten,
    OptionsSettingsGroup,
    OptionsExport,
    OptionsImport,
    OptionsSettingsInRegistry,
    OptionsSettingsInFile,
    OptionsAutoStartInRegistry,
    SettingsFileFilter,
    ExportNotWritten,
    ImportUnreadable,
    ImportDamaged,
    ImportSkipped,
    // Flashing safely: the warning (the help window ends with it too), the questions asked
    // with it, the options window's box and Start with no picture to show.
    FlashWarning,
    FlashStartQuestion,
    FlashLimitOffQuestion,
    OptionsFlashLimit,
    NoPictureChosen,
    // Buttons of more than one window.
    Ok,
    Cancel,
    // The mask window (a mask after the frame, and before it if asked; the interval that varies),
    // the options window's button that opens it, its tips and its paragraph of the help.
    MaskCaption,
    MaskGroup,
    MaskNone,
    MaskFromFrame,
    MaskPicture,
    MaskDurationLabel,
    MaskMilliseconds,
    MaskOnScreen,       // %d: the duration
    MaskAtRefreshRate,  // %d Hz: %d ms, %d %s (the refreshes)
    MaskBefore,
    IntervalGroup,
    IntervalVaries,
    IntervalFixedLine,       // %d: the main window's interval
    IntervalSpreadLine,      // %d to %d
    IntervalBoundBelowLine,  // %d: the main window's interval
    MaskNoPictureChosen,
    OptionsMaskButton,
    TipMaskButton,
    TipMaskFromFrame,
    TipMaskPicture,
    TipSelectMaskButton,
    TipMaskBefore,
    TipIntervalVaries,
    HelpMask,
    Count
};
inline constexpr std::size_t kTextCount = static_cast<std::size_t>(TextId::Count);

struct TextEntry {
    TextId id;
    std::wstring_view text;
};

// True when a table holds every id once, in the enum's order.
template <typename Entry, std::size_t count>
constexpr bool InIdOrder(const Entry (&table)[count]) {
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<std::size_t>(table[i].id) != i) return false;
    return true;
}

// The text of id in language.
std::wstring_view Text(TextId id, Language language);

// The failure messages of the window framework, the settings, the files and the pictures: the
// words users of such programs know, in every language alike.
enum class MessageId {
    OutOfSystemResources,
    OutOfMemory,
    UnknownError,
    WindowNotCreated,
    ClassNotRegistered,
    VisibleWindowModal,
    NoTimerAvailable,
    ResourceNotFound,
    // The settings; %s: the value's name.
    GetDataFailed,
    SetDataFailed,
    InvalidDataType,
    // A file read or written, by the system's code (FileErrors.h).
    FileNotFound,
    InvalidFilename,
    TooManyOpenFiles,
    FileAccessDenied,
    ReadBeyondEndOfFile,
    DiskFull,
    InvalidNumericInput,
    IoError,  // %d: the code
    // A picture file.
    CannotOpenFile,  // %s: the path, %s: the system's text
    BitmapNotValid,
    StreamReadError,
    SystemError,  // %d: the code, %s: the system's text
    JpegError,    // %d: the decoder's message code
    Count
};
inline constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::Count);

struct MessageEntry {
    MessageId id;
    std::wstring_view text;
};
extern const MessageEntry kMessages[kMessageCount];

// The message's text.
std::wstring_view Message(MessageId id);
// True when a stored or switched number names a language.
bool IsLanguage(int value);

// Which of the three counted forms (RefreshesOne, RefreshesFew, RefreshesMany) a count takes in
// the language.
TextId CountedForm(TextId one, int count, Language language);

// One argument of Format: a text for "%s", a whole number for "%d".
class FormatArg {
public:
    FormatArg(std::wstring_view text) : text_(text), isNumber_(false) {}
    FormatArg(const std::wstring& text) : text_(text), isNumber_(false) {}
    FormatArg(const wchar_t* text) : text_(text), isNumber_(false) {}
    FormatArg(int number) : number_(number), isNumber_(true) {}
    bool IsNumber() const { return isNumber_; }
    std::wstring Text() const { return isNumber_ ? std::to_wstring(number_) : std::wstring(text_); }

private:
    std::wstring_view text_;
    int number_ = 0;
    bool isNumber_;
};

// The pattern with each "%s" and "%d" replaced by the next argument, in order; "%%" is "%".
std::wstring Format(std::wstring_view pattern, std::initializer_list<FormatArg> args);
// The kinds of a pattern's arguments in order: 's' and 'd'.
std::wstring ArgumentKinds(std::wstring_view pattern);

}  // namespace resources
