#include "Main.h"

#include "../core/dialogs/MaskRules.h"
#include "../dialogs/MaskForm.h"
#include "../dialogs/OptionsForm.h"
#include "../dialogs/PictPositionForm.h"
#include "../dialogs/PictSettingsForm.h"
#include "../dialogs/TextPositionForm.h"
#include "../dialogs/TextSettingsForm.h"
#include "../engine/Paths.h"
#include "../engine/UserBusy.h"
#include "../resources/resource.h"
#include "../settings/SettingsStore.h"
#include "../settings/StoredValues.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../ui/Screen.h"
#include "../core/ui/SpinRules.h"
#include "AppInfo.h"
#include "Background.h"
#include "Help.h"
#include "SettingsKeeper.h"
#include "WindowInFront.h"

using resources::TextId;

namespace {
using ui::Bounds;
using ui::clBlack;
using ui::clBlue;
using ui::fsBold;
using ui::fsUnderline;
using ui::UiFont;
using ui::Within;

// The controls inside a group give their places relative to its rectangle, so moving a group here
// moves its contents too.
constexpr Bounds kContentGroup{10, 5, 405, 145};
constexpr Bounds kTimingGroup{10, 155, 405, 90};

using settings::Kind;
using settings::Number;
using settings::Value;
using T = TMainForm;

// The frame's font is kept in the font dialog: its size is stored in points at the screen's
// pixels per inch, its style as one byte of which only the four style bits are taken.
const settings::StoredValue<T> kStored[] = {
    {L"ConnectType", Kind::Bool, 1, settings::InRadioPair<&T::TextRB, &T::PictRB>()},
    {L"Text", Kind::Text, TextId::MainFrameTextDefault, settings::InEdit<&T::FrameTextEdit>()},
    {L"PictPath", Kind::Text, TextId::MainPictPathNone, settings::InEdit<&T::PictPathEdit>()},
    {L"Interval", Kind::Integer, 1000,
     {[](const T& f) -> Value { return f.IntervalEdit.Value(); },
      [](T& f, const Value& v) {
          f.IntervalEdit.SetValue(Number(v));
          // Called directly, so that frameInterval_ takes the loaded value whether or not setting
          // the box reports a change.
          f.IntervalEditChange();
      }}},
    {L"Long", Kind::Integer, 40,
     {[](const T& f) -> Value { return f.DurationEdit.Value(); },
      [](T& f, const Value& v) {
          f.DurationEdit.SetValue(Number(v));
          f.DurationEditChange();
      }}},
    {L"FontName", Kind::Text, {},
     {[](const T& f) -> Value { return f.FontDialog.Font.name; },
      [](T& f, const Value& v) { f.FontDialog.Font.name = settings::TextOf(v); }}},
    {L"FontSize", Kind::Integer, {},
     {[](const T& f) -> Value {
          // A height of -43 at 96 pixels per inch is 43 * 72 / 96, about 32 points; the points
          // stay valid when the screen's density changes.
          return settings::PointSizeFromHeight(f.FontDialog.Font.height, ui::ScreenPixelsPerInch());
      },
      [](T& f, const Value& v) {
          f.FontDialog.Font.height = settings::HeightFromPointSize(Number(v), ui::ScreenPixelsPerInch());
      }}},
    {L"FontColor", Kind::Integer, {},
     {[](const T& f) -> Value { return static_cast<std::int32_t>(f.FontDialog.Font.color); },
      [](T& f, const Value& v) { f.FontDialog.Font.color = static_cast<ui::Color>(Number(v)); }}},
    {L"FontStyle", Kind::Byte, {},
     {[](const T& f) -> Value { return f.FontDialog.Font.style; },
      [](T& f, const Value& v) {
          f.FontDialog.Font.style = Number(v) & (ui::fsBold | ui::fsItalic | ui::fsUnderline | ui::fsStrikeOut);
      }}},
};
}  // namespace

// Defaults, reading and writing all go through this one table, so a new setting needs its line
// there and no code in the three methods below.
settings::StoredList<TMainForm> TMainForm::Stored() { return kStored; }

TMainForm::TMainForm(const MainWindowParts& parts)
    : TStoredForm(ui::FormDesign{.name = L"TMainForm",
                                 .windowClass = app::kMainWindowClass,
                                 .caption = app::kAppTitle,
                                 .width = 430,
                                 .height = 330,
                                 .border = ui::BorderKind::Single,
                                 .minimizeBox = true,
                                 .maximizeBox = false,
                                 .fixedSize = true,
                                 .fontHeight = 11,
                                 .appIcon = true}),
      parts_(parts) {}

// Defined here, where app::Background is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TMainForm::~TMainForm() = default;

void TMainForm::BuildControls() {
    // Creation order is the keyboard order; frames come last so they lie beneath.
    TextRB.Create(Within(kContentGroup, {10, 20, 113, 17}), ui::Text(TextId::MainTextRadio),
                  UiFont(13, clBlack, fsBold),
                  {.startsGroup = true});
    PictRB.Create(Within(kContentGroup, {10, 85, 125, 17}), ui::Text(TextId::MainPictRadio),
                  UiFont(13, clBlack, fsBold), {});
    // The boxes' values, and the radio buttons' choice, come with the stored values.
    FrameTextEdit.Create(Within(kContentGroup, {15, 45, 300, 24}), L"", UiFont(13));
    PictPathEdit.Create(Within(kContentGroup, {15, 110, 300, 24}), L"", UiFont(13), {.readOnly = true, .path = true});
    StartButton.Create({10, 253, 80, 35}, ui::Text(TextId::MainStart), UiFont(16, clBlack, fsBold));
    IntervalEdit.Create(Within(kTimingGroup, {237, 20, 55, 26}), UiFont(13), 300, 9999, 300);
    DurationEdit.Create(Within(kTimingGroup, {237, 55, 55, 26}), UiFont(13), 1, 250, 1);
    AboutButton.Create({304, 253, 110, 35}, ui::Text(TextId::MainAbout), UiFont(13, clBlack, fsBold));
    HelpButton.Create({210, 253, 90, 35}, ui::Text(TextId::MainHelp), UiFont(16, clBlack, fsBold));
    // Above the text's buttons, in the content frame's first row, which has room beside its
    // radio button.
    TryButton.Create(Within(kContentGroup, {190, 14, 80, 24}), ui::Text(TextId::MainTryButton), UiFont(13));
    OptionsButton.Create(Within(kContentGroup, {275, 14, 123, 24}), ui::Text(TextId::MainOptionsButton), UiFont(13));
    // Over the frame text's box, shown in its place; greyed, as nothing typed there counts.
    TextSourceEdit.Create(Within(kContentGroup, {15, 45, 300, 24}), L"", UiFont(13), {.readOnly = true});
    TextSourceEdit.SetEnabled(false);

    FontButton.Create(Within(kContentGroup, {320, 44, 24, 24}), IDB_GLYPH_FONT);
    TextPositionButton.Create(Within(kContentGroup, {347, 44, 24, 24}), IDB_GLYPH_POSITION);
    TextSettingsButton.Create(Within(kContentGroup, {374, 44, 24, 24}), IDB_GLYPH_SETTINGS);
    OpenPicButton.Create(Within(kContentGroup, {320, 110, 24, 24}), IDB_GLYPH_OPEN);
    PictPositionButton.Create(Within(kContentGroup, {347, 110, 24, 24}), IDB_GLYPH_POSITION);
    PictSettingsButton.Create(Within(kContentGroup, {374, 110, 24, 24}), IDB_GLYPH_SETTINGS);
    ContentDivider.Create(Within(kContentGroup, {5, 77, 393, 3}));
    // Both end where the boxes begin, so their colons line up in every language.
    IntervalLabel.Create(Within(kTimingGroup, {10, 24, 222, 16}), ui::Text(TextId::MainIntervalLabel), UiFont(13),
                         {.rightAligned = true});
    IntervalUnitLabel.Create(Within(kTimingGroup, {297, 24, 87, 16}), ui::Text(TextId::MainMilliseconds), UiFont(13));
    DurationLabel.Create(Within(kTimingGroup, {45, 60, 187, 16}), ui::Text(TextId::MainDurationLabel), UiFont(13),
                         {.rightAligned = true});
    DurationUnitLabel.Create(Within(kTimingGroup, {297, 58, 87, 16}), ui::Text(TextId::MainMilliseconds), UiFont(13));
    UrlLabel.CreateLink({103, 264, 95, 13}, app::kWebAddress, UiFont(11, clBlue, fsBold | fsUnderline));
    ContentGroup.Create(kContentGroup, ui::Text(TextId::MainContentGroup), UiFont(13, clBlue, fsBold));
    TimingGroup.Create(kTimingGroup, ui::Text(TextId::MainTimingGroup), UiFont(13, clBlue, fsBold));

    FontDialog.Font = ui::FontDesc{L"Arial", -43, ui::clWindowText, 0, ui::kDefaultCharset};
    OpenDialog.Filter = ui::Text(TextId::MainPictureFilter);
    OpenDialog.Filter += L'|';
    OpenDialog.Filter += ui::Text(TextId::AllFilesFilter);
    OpenDialog.HideReadOnly = true;
    MainTimer.SetEnabled(false);

    MainTimer.OnTimer = [this] { MainTimerTimer(); };
    StartButton.OnClick = [this] { StartButtonClick(); };
    IntervalEdit.OnChange = [this] { IntervalEditChange(); };
    DurationEdit.OnChange = [this] { DurationEditChange(); };
    FontButton.OnClick = [this] { FontButtonClick(); };
    OpenPicButton.OnClick = [this] { OpenPicButtonClick(); };
    AboutButton.OnClick = [this] { AboutButtonClick(); };
    HelpButton.OnClick = [this] { HelpButtonClick(); };
    TextPositionButton.OnClick = [this] { TextPositionButtonClick(); };
    TextSettingsButton.OnClick = [this] { TextSettingsButtonClick(); };
    PictPositionButton.OnClick = [this] { PictPositionButtonClick(); };
    PictSettingsButton.OnClick = [this] { PictSettingsButtonClick(); };
    UrlLabel.OnClick = [this] { UrlLabelClick(); };
    TryButton.OnClick = [this] { TryButtonClick(); };
    OptionsButton.OnClick = [this] { OptionsButtonClick(); };
    const std::pair<ui::Control*, TextId> tips[] = {
        {&FontButton, TextId::TipFontButton},           {&TextPositionButton, TextId::TipTextPositionButton},
        {&TextSettingsButton, TextId::TipTextSettingsButton}, {&OpenPicButton, TextId::TipOpenPicButton},
        {&PictPositionButton, TextId::TipPictPositionButton}, {&PictSettingsButton, TextId::TipPictSettingsButton},
        {&TryButton, TextId::TipTryButton},
    };
    for (const auto& [control, tip] : tips) control->SetTip(ui::Text(tip));
    ShowWindow(TextSourceEdit.Handle(), SW_HIDE);

    // "Дополнительно…" above "Закрыть", with a line between them.
    HMENU systemMenu = GetSystemMenu(Handle(), FALSE);
    InsertMenuW(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, kOptionsCommand,
                std::wstring(ui::Text(TextId::MainOptionsMenuItem)).c_str());
    InsertMenuW(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

// The table's defaults also pass through the change handlers, which gives frameInterval_ and
// frameHold_ their first real values, 1000 and 40, in place of 0.
void TMainForm::FormCreate() { settings::SetInitial(Stored(), *this); }

void TMainForm::ReadSettings(settings::TRegistry& r) { settings::ReadValues(Stored(), *this, r); }

void TMainForm::FormDestroy() {
    keeper_.reset();
    background_.reset();  // the tray icon goes and the hotkey is given back
}

void TMainForm::KeepSettings(bool on) {
    keeper_.reset();
    if (!on) return;
    keeper_ = std::make_unique<app::SettingsKeeper>(
        std::vector<settings::TStoredForm*>{this, &parts_.textPosition, &parts_.textSettings, &parts_.pictPosition,
                                            &parts_.pictSettings, &parts_.options, &parts_.mask},
        Flasher);
}

void TMainForm::WriteSettings(settings::TRegistry& r) { settings::WriteValues(Stored(), *this, r); }

// The option is tested first, so with it off neither check costs a tick anything; with it on, the
// window in front is examined only when UserBusy reports nothing. Tick is called in every case,
// with false for a quiet tick.
void TMainForm::MainTimerTimer() {
    // Quiet while the user is in a full-screen program or away: this tick draws and reads
    // nothing, and the frames come back by themselves afterwards. The system's notification
    // state misses many full-screen programs (and says nothing under Wine): the window in front
    // covering its monitor is the second sign.
    Flasher.Tick(!(parts_.options.QuietFullScreen() &&
                   (engine::UserBusy::Now() || app::FullScreenWindowInFront())));
}

void TMainForm::StartButtonClick() {
    if (!Flasher.Running()) {
        if (SafeToStart()) Flasher.Start();
    } else {
        Flasher.Stop();
    }
}

// Before flashing goes on: a picture frame needs a picture to show (nothing else would be a
// blank white screen at every tick), and the user is warned before the first flash, and again
// at every Start while the flash limit is off. False when the user would rather not start.
bool TMainForm::SafeToStart() {
    // A path that names no picture file is refused by the picture's load at Start, naming it.
    if (Content() == engine::FrameContent::Picture && !parts_.pictSettings.PicturesFromFolder() &&
        PicturePath().empty())
        throw ui::Error(std::wstring(ui::Text(TextId::NoPictureChosen)));
    const engine::MaskOptions& mask = parts_.mask.Mask();
    if (mask.kind == engine::MaskKind::Picture && mask.picturePath.empty())
        throw ui::Error(std::wstring(ui::Text(TextId::MaskNoPictureChosen)));
    TOptionsForm& options = parts_.options;
    if (options.FlashWarningSeen() && options.FlashLimit()) return true;
    const std::wstring text =
        std::wstring(ui::Text(TextId::FlashWarning)) + L"\r\n\r\n" + std::wstring(ui::Text(TextId::FlashStartQuestion));
    if (!ui::ConfirmWarning(text)) return false;
    options.SetFlashWarningSeen();
    return true;
}

engine::FrameContent TMainForm::Content() const {
    return TextRB.Checked() ? engine::FrameContent::Text : engine::FrameContent::Picture;
}

std::wstring TMainForm::PicturePath() const {
    // The box's first words, in either language (a stored one may be of the other), name no file.
    std::wstring path = PictPathEdit.Text();
    for (resources::Language language : {resources::Language::Russian, resources::Language::English})
        if (path == resources::Text(TextId::MainPictPathNone, language)) path.clear();
    return path;
}

engine::StartOptions TMainForm::StartOptionsNow() const {
    const TTextSettingsForm& text = parts_.textSettings;
    return {.textFileChosen = text.TextFileChosen(),
            .textFilePath = text.TextFilePath(),
            .picturePath = PicturePath(),
            .randomOrder = parts_.options.RandomOrder()};
}

engine::FrameOptions TMainForm::FrameOptionsNow() const {
    const TOptionsForm& options = parts_.options;
    const TTextPositionForm& textPosition = parts_.textPosition;
    const TTextSettingsForm& textSettings = parts_.textSettings;
    const TPictPositionForm& pictPosition = parts_.pictPosition;
    const TPictSettingsForm& pictSettings = parts_.pictSettings;
    return {.content = Content(),
            .method = options.FrameMethod(),
            .everyMonitor = options.EveryMonitor(),
            .holdMs = frameHold_,
            .intervalMs = frameInterval_,
            .font = FontDialog.Font,
            .text = FrameTextEdit.Text(),
            .horizontal = textPosition.Horizontal(),
            .vertical = textPosition.Vertical(),
            .textRandomPlace = options.TextRandomPlace(),
            .textBackground = textSettings.TextBackground(),
            .backgroundColor = textSettings.BackgroundColor(),
            .picturesFromFolder = pictSettings.PicturesFromFolder(),
            .pictureFolder = pictSettings.PictureFolder(),
            .fitToScreen = pictPosition.FitToScreen(),
            .cell = pictPosition.Cell(),
            .pictureRandomPlace = options.PictRandomPlace(),
            .smoothScaling = options.SmoothScaling(),
            .opacity = options.Opacity(),
            .flashLimit = options.FlashLimit(),
            .keepOutOfCapture = options.KeepOutOfCapture(),
            .mask = parts_.mask.Mask(),
            .intervalMaxMs = dialogs::IntervalMaxForFrames(frameInterval_, parts_.mask.IntervalMax())};
}

void TMainForm::EnableTicks(bool on) {
    // The first frame comes one interval after Start; the engine sets the later ones.
    if (on) MainTimer.SetInterval(static_cast<UINT>(frameInterval_));
    MainTimer.SetEnabled(on);
}
void TMainForm::NextTickIn(int milliseconds) { MainTimer.Restart(static_cast<UINT>(milliseconds)); }
void TMainForm::FlashingChanged(bool on) {
    StartButton.SetText(ui::Text(on ? TextId::MainStop : TextId::MainStart));
    TryButton.SetEnabled(!on);  // frames are coming already
    if (background_) background_->FlashingChanged();  // the tray icon follows
}

void TMainForm::IntervalEditChange() {
    int v = IntervalEdit.Value();
    // A number still being typed reaches the timer only once it lies in the range.
    if (v < IntervalEdit.MinValue() || v > IntervalEdit.MaxValue()) return;
    frameInterval_ = v;
    parts_.mask.ShowMainInterval(v);  // the bound is told against it
    // While flashing the engine reads it at the next frame and keeps the timer to its schedule.
    if (!Flasher.Running()) MainTimer.SetInterval(static_cast<UINT>(v));
}

void TMainForm::DurationEditChange() {
    // A number still being typed is held within the range, so the frame never lasts longer
    // than the box allows; kept here so that a tick reads no control.
    frameHold_ = ui::spin::Clamp(DurationEdit.Value(), DurationEdit.MinValue(), DurationEdit.MaxValue());
    ShowFrameDuration();
}

// The options window tells what a frame of this duration really lasts on the primary monitor.
void TMainForm::ShowFrameDuration() {
    engine::Compositor& display = Flasher.Composition();
    const double period = display.RefreshPeriodMs();
    const double refreshHz = period > 0 ? 1000.0 / period : 0;
    parts_.options.ShowFrameDuration(frameHold_, display.Composed(), refreshHz);
    parts_.mask.ShowDisplay(display.Composed(), refreshHz);  // and what the mask lasts
}

// The dialog's result needs no handling: FrameOptionsNow reads the font from the dialog object
// itself.
void TMainForm::FontButtonClick() { FontDialog.Execute(Handle()); }

void TMainForm::OpenPicButtonClick() {
    const std::wstring current = PictPathEdit.Text();
    OpenDialog.StartAt(current, engine::FolderExists(ui::OpenDialog::FolderOf(current)));
    if (OpenDialog.Execute(Handle())) PictPathEdit.SetText(OpenDialog.FileName);
}

std::wstring TMainForm::AboutText() {
    constexpr wchar_t kSeparator[] = L"\n\r\n\r";
    return ui::Text(TextId::AboutVersion, {app::kVersionText}) + kSeparator + app::kWebAddress + kSeparator +
           app::kSupportEmail + kSeparator + app::kNotice;
}

void TMainForm::AboutButtonClick() {
    std::wstring text = AboutText();
    // Owned by this window, which therefore takes no input until the box is closed.
    MessageBoxW(Handle(), text.c_str(), ui::Application::Instance().Title().c_str(), MB_OK);
}

// Not modal, unlike the option windows below, so the help can stay open while the main window is
// used.
void TMainForm::HelpButtonClick() { parts_.help.Show(); }

void TMainForm::TextPositionButtonClick() { parts_.textPosition.ShowModal(); }
void TMainForm::TextSettingsButtonClick() {
    parts_.textSettings.ShowModal();
    ShowTextSource();
}
void TMainForm::PictPositionButtonClick() { parts_.pictPosition.ShowModal(); }
void TMainForm::PictSettingsButtonClick() { parts_.pictSettings.ShowModal(); }

void TMainForm::UrlLabelClick() {
    // The shell's answer is not checked: a browser that fails to start is not our error.
    std::wstring page = std::wstring(L"https://") + app::kWebAddress + L"/";
    ShellExecuteW(Handle(), L"open", page.c_str(), L"", L"", SW_SHOW);
}

void TMainForm::TryButtonClick() { Flasher.Try(); }

void TMainForm::OptionsButtonClick() { OptionsItemClick(); }

void TMainForm::ShowTextSource() {
    // As Start decides it: a chosen file that is there.
    const TTextSettingsForm& text = parts_.textSettings;
    const std::wstring path = text.TextFilePath();
    const bool fromFile = text.TextFileChosen() && engine::FileExists(path);
    if (fromFile) {
        TextSourceEdit.SetText(ui::Text(TextId::MainTextFromFile, {path.substr(path.find_last_of(L"\\/") + 1)}));
        TextSourceEdit.SetTip(path);
    }
    ShowWindow(TextSourceEdit.Handle(), fromFile ? SW_SHOWNA : SW_HIDE);
    ShowWindow(FrameTextEdit.Handle(), fromFile ? SW_HIDE : SW_SHOWNA);
}

// ---- the background: options window, tray icon, hotkey, command line (Background.h) ----

void TMainForm::StartBackground(const app::CommandLine& switches) {
    Flasher.SetTimingLog(switches.timingLog);
    background_ = std::make_unique<app::Background>(*this, parts_.options);
    startsInTray_ = background_->Begin(switches);
    KeepSettings(true);
    ShowTextSource();
}

void TMainForm::OptionsItemClick() {
    // Asked for again while it is open (from the tray): it comes to the front.
    if (parts_.options.Visible()) {
        // The mask window, when it is open over it, is the one that takes input.
        SetForegroundWindow(parts_.mask.Visible() ? parts_.mask.Handle() : parts_.options.Handle());
        return;
    }
    ShowFrameDuration();
    if (parts_.options.Execute() && background_) background_->Apply();
}

LRESULT TMainForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == kOptionsCommand) {
        ui::Guarded([this] { OptionsItemClick(); });
        if (OnValuesMayChange) OnValuesMayChange();  // the options window's choices, confirmed or not
        return 0;
    }
    if (msg == WM_DISPLAYCHANGE || msg == WM_DPICHANGED) Flasher.DisplayChanged();
    if (background_) {
        LRESULT result = 0;
        if (background_->HandleMessage(msg, wp, lp, result)) return result;
    }
    return TStoredForm::WndProc(msg, wp, lp);
}
