#include "Main.h"

#include "../core/dialogs/OptionRules.h"
#include "../dialogs/OptionsForm.h"
#include "../dialogs/PictPositionForm.h"
#include "../dialogs/PictSettingsForm.h"
#include "../dialogs/TextPositionForm.h"
#include "../dialogs/TextSettingsForm.h"
#include "../engine/UserBusy.h"
#include "../resources/resource.h"
#include "../settings/SettingsStore.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../ui/Screen.h"
#include "../core/ui/SpinRules.h"
#include "AppInfo.h"
#include "Background.h"
#include "Help.h"
#include "WindowInFront.h"

TMainForm* MainForm = nullptr;

using resources::TextId;

namespace {
using ui::Bounds;
using ui::clBlack;
using ui::clBlue;
using ui::fsBold;
using ui::fsUnderline;
using ui::UiFont;
using ui::Within;

constexpr Bounds kContentGroup{10, 5, 405, 145};
constexpr Bounds kTimingGroup{10, 155, 405, 90};
}  // namespace

TMainForm::TMainForm()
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
                                 .appIcon = true}) {}

TMainForm::~TMainForm() = default;

void TMainForm::BuildControls() {
    // Creation order is the keyboard order; frames come last so they lie beneath.
    TextRB.Create(Within(kContentGroup, {10, 20, 113, 17}), ui::Text(TextId::MainTextRadio),
                  UiFont(13, clBlack, fsBold),
                  {.checked = true, .startsGroup = true});
    PictRB.Create(Within(kContentGroup, {10, 85, 125, 17}), ui::Text(TextId::MainPictRadio),
                  UiFont(13, clBlack, fsBold), {});
    FrameTextEdit.Create(Within(kContentGroup, {15, 45, 300, 24}), ui::Text(TextId::MainFrameTextDefault),
                         UiFont(13));
    PictPathEdit.Create(Within(kContentGroup, {15, 110, 300, 24}), ui::Text(TextId::MainPictPathNone),
                        UiFont(13), {.readOnly = true});
    StartBtn.Create({10, 253, 80, 35}, ui::Text(TextId::MainStart), UiFont(16, clBlack, fsBold));
    IntervalEdit.Create(Within(kTimingGroup, {237, 20, 55, 26}), UiFont(13), 300, 9999, 1000);
    DurationEdit.Create(Within(kTimingGroup, {237, 55, 55, 26}), UiFont(13), 1, 250, 40);
    AboutBtn.Create({304, 253, 110, 35}, ui::Text(TextId::MainAbout), UiFont(13, clBlack, fsBold));
    HelpBtn.Create({210, 253, 90, 35}, ui::Text(TextId::MainHelp), UiFont(16, clBlack, fsBold));

    FontButton.Create(Within(kContentGroup, {320, 44, 24, 24}), IDB_GLYPH_FONT);
    TextPositionButton.Create(Within(kContentGroup, {347, 44, 24, 24}), IDB_GLYPH_POSITION);
    TextSettingsButton.Create(Within(kContentGroup, {374, 44, 24, 24}), IDB_GLYPH_SETTINGS);
    OpenPicButton.Create(Within(kContentGroup, {320, 110, 24, 24}), IDB_GLYPH_OPEN);
    PictPositionButton.Create(Within(kContentGroup, {347, 110, 24, 24}), IDB_GLYPH_POSITION);
    PictSettingsButton.Create(Within(kContentGroup, {374, 110, 24, 24}), IDB_GLYPH_SETTINGS);
    ContentDivider.Create(Within(kContentGroup, {5, 77, 393, 3}));
    IntervalLabel.Create(Within(kTimingGroup, {10, 24, 222, 16}), ui::Text(TextId::MainIntervalLabel), UiFont(13));
    IntervalUnitLabel.Create(Within(kTimingGroup, {297, 24, 87, 16}), ui::Text(TextId::MainMilliseconds), UiFont(13));
    DurationLabel.Create(Within(kTimingGroup, {45, 60, 187, 16}), ui::Text(TextId::MainDurationLabel), UiFont(13));
    DurationUnitLabel.Create(Within(kTimingGroup, {297, 58, 87, 16}), ui::Text(TextId::MainMilliseconds), UiFont(13));
    UrlLabel.CreateLink({103, 264, 95, 13}, app::kWebAddress, UiFont(11, clBlue, fsBold | fsUnderline));
    ContentGroup.Create(kContentGroup, ui::Text(TextId::MainContentGroup), UiFont(13, clBlue, fsBold));
    TimingGroup.Create(kTimingGroup, ui::Text(TextId::MainTimingGroup), UiFont(13, clBlue, fsBold));

    FontDialog.Font = ui::FontDesc{L"Arial", -43, ui::clWindowText, 0, ui::kDefaultCharset};
    OpenDialog.Filter = ui::Text(TextId::MainPictureFilter);
    MainTimer.SetEnabled(false);
    MainTimer.SetInterval(1000);

    MainTimer.OnTimer = [this] { MainTimerTimer(); };
    StartBtn.OnClick = [this] { StartBtnClick(); };
    IntervalEdit.OnChange = [this] { IntervalEditChange(); };
    DurationEdit.OnChange = [this] { DurationEditChange(); };
    FontButton.OnClick = [this] { FontButtonClick(); };
    OpenPicButton.OnClick = [this] { OpenPicButtonClick(); };
    AboutBtn.OnClick = [this] { AboutBtnClick(); };
    HelpBtn.OnClick = [this] { HelpBtnClick(); };
    TextPositionButton.OnClick = [this] { TextPositionButtonClick(); };
    TextSettingsButton.OnClick = [this] { TextSettingsButtonClick(); };
    PictPositionButton.OnClick = [this] { PictPositionButtonClick(); };
    PictSettingsButton.OnClick = [this] { PictSettingsButtonClick(); };
    UrlLabel.OnClick = [this] { UrlLabelClick(); };

    // "Дополнительно…" above "Закрыть", with a line between them.
    HMENU systemMenu = GetSystemMenu(Handle(), FALSE);
    InsertMenuW(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, kOptionsCommand,
                std::wstring(ui::Text(TextId::MainOptionsMenuItem)).c_str());
    InsertMenuW(systemMenu, SC_CLOSE, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

void TMainForm::ReadSettings(settings::TRegistry& r) {
    if (r.ValueExists(L"ConnectType")) {
        TextRB.SetChecked(r.ReadBool(L"ConnectType"));
        PictRB.SetChecked(!TextRB.Checked());
    }
    if (r.ValueExists(L"Text")) FrameTextEdit.SetText(r.ReadString(L"Text"));
    if (r.ValueExists(L"PictPath")) PictPathEdit.SetText(r.ReadString(L"PictPath"));
    if (r.ValueExists(L"Interval")) {
        IntervalEdit.SetValue(r.ReadInteger(L"Interval"));
        frameInterval_ = IntervalEdit.Value();
        MainTimer.SetInterval(static_cast<UINT>(frameInterval_));
    }
    if (r.ValueExists(L"Long")) DurationEdit.SetValue(r.ReadInteger(L"Long"));
    ui::FontDesc& font = FontDialog.Font;
    if (r.ValueExists(L"FontName")) font.name = r.ReadString(L"FontName");
    if (r.ValueExists(L"FontSize"))
        font.height = settings::HeightFromPointSize(r.ReadInteger(L"FontSize"),
                                                    ui::ScreenPixelsPerInch());
    if (r.ValueExists(L"FontColor")) font.color = static_cast<ui::Color>(r.ReadInteger(L"FontColor"));
    if (r.ValueExists(L"FontStyle")) {
        std::uint8_t style = 0;
        r.ReadBinaryData(L"FontStyle", &style, 1);
        font.style = style & (ui::fsBold | ui::fsItalic | ui::fsUnderline | ui::fsStrikeOut);
    }
}

void TMainForm::FormDestroy() {
    background_.reset();  // the tray icon goes and the hotkey is given back
}

// The window's values, in their order, from the state of its controls.
void TMainForm::WriteSettings(settings::TRegistry& r) {
    const ui::FontDesc& font = FontDialog.Font;
    r.WriteBool(L"ConnectType", TextRB.Checked());
    r.WriteString(L"Text", FrameTextEdit.Text());
    r.WriteString(L"PictPath", PictPathEdit.Text());
    r.WriteInteger(L"Interval", IntervalEdit.Value());
    r.WriteInteger(L"Long", DurationEdit.Value());
    r.WriteString(L"FontName", font.name);
    r.WriteInteger(L"FontSize", settings::PointSizeFromHeight(font.height, ui::ScreenPixelsPerInch()));
    r.WriteInteger(L"FontColor", static_cast<std::int32_t>(font.color));
    std::uint8_t style = font.style;
    r.WriteBinaryData(L"FontStyle", &style, 1);
}

void TMainForm::MainTimerTimer() {
    // Quiet while the user is in a full-screen program or away: this tick draws and reads
    // nothing, and the frames come back by themselves afterwards. The system's notification
    // state misses many full-screen programs (and says nothing under Wine): the window in front
    // covering its monitor is the second sign.
    Flasher.Tick(!(OptionsForm && OptionsForm->QuietFullScreen() &&
                   (engine::UserBusy::Now() || app::FullScreenWindowInFront())));
}

void TMainForm::StartBtnClick() {
    if (!Flasher.Running()) Flasher.Start();
    else Flasher.Stop();
}

int TMainForm::HoldMilliseconds() const {
    return ui::spin::Clamp(DurationEdit.Value(), DurationEdit.MinValue(), DurationEdit.MaxValue());
}

engine::StartOptions TMainForm::StartOptionsNow() const {
    return {.textFileChosen = TextSettingsForm->TextFileChosen(),
            .textFilePath = TextSettingsForm->TextFilePath(),
            .picturePath = PictPathEdit.Text(),
            .randomOrder = OptionsForm && OptionsForm->RandomOrder()};
}

engine::FrameOptions TMainForm::FrameOptionsNow() const {
    using engine::FrameContent;
    using engine::FrameMethod;
    return {.content = TextRB.Checked() ? FrameContent::Text : FrameContent::Picture,
            .method = OptionsForm ? OptionsForm->FrameMethod() : FrameMethod::ScreenCopy,
            .everyMonitor = OptionsForm && OptionsForm->EveryMonitor(),
            .holdMs = HoldMilliseconds(),
            .intervalMs = frameInterval_,
            .font = FontDialog.Font,
            .text = FrameTextEdit.Text(),
            .horizontal = TextPositionForm->Horizontal(),
            .vertical = TextPositionForm->Vertical(),
            .textRandomPlace = OptionsForm && OptionsForm->TextRandomPlace(),
            .textBackground = TextSettingsForm->TextBackground(),
            .backgroundColor = TextSettingsForm->BackgroundColor(),
            .picturesFromFolder = PictSettingsForm->PicturesFromFolder(),
            .pictureFolder = PictSettingsForm->PictureFolder(),
            .fitToScreen = PictPositionForm->FitToScreen(),
            .cell = PictPositionForm->Cell(),
            .pictureRandomPlace = OptionsForm && OptionsForm->PictRandomPlace(),
            .smoothScaling = !OptionsForm || OptionsForm->SmoothScaling(),
            .opacity = OptionsForm ? OptionsForm->Opacity() : dialogs::kFullOpacity};
}

void TMainForm::EnableTicks(bool on) {
    // The first frame comes one interval after Start; the engine sets the later ones.
    if (on) MainTimer.SetInterval(static_cast<UINT>(frameInterval_));
    MainTimer.SetEnabled(on);
}
void TMainForm::NextTickIn(int milliseconds) { MainTimer.Restart(static_cast<UINT>(milliseconds)); }
void TMainForm::FlashingChanged(bool on) {
    StartBtn.SetText(ui::Text(on ? TextId::MainStop : TextId::MainStart));
    if (background_) background_->FlashingChanged();  // the tray icon follows
}

void TMainForm::IntervalEditChange() {
    int v = IntervalEdit.Value();
    // A number still being typed reaches the timer only once it lies in the range.
    if (v < IntervalEdit.MinValue() || v > IntervalEdit.MaxValue()) return;
    frameInterval_ = v;
    // While flashing the engine reads it at the next frame and keeps the timer to its schedule.
    if (!Flasher.Running()) MainTimer.SetInterval(static_cast<UINT>(v));
}

// The options window tells what a frame of this duration really lasts on the primary monitor.
void TMainForm::DurationEditChange() {
    if (!OptionsForm) return;
    engine::Compositor& display = Flasher.Composition();
    const double period = display.RefreshPeriodMs();
    OptionsForm->ShowFrameDuration(HoldMilliseconds(), display.Composed(), period > 0 ? 1000.0 / period : 0);
}

void TMainForm::FontButtonClick() { FontDialog.Execute(Handle()); }

void TMainForm::OpenPicButtonClick() {
    if (OpenDialog.Execute(Handle())) PictPathEdit.SetText(OpenDialog.FileName);
}

std::wstring TMainForm::AboutText() {
    constexpr wchar_t kSeparator[] = L"\n\r\n\r";
    return ui::Text(TextId::AboutVersion, {app::kVersionText}) + kSeparator + app::kWebAddress + kSeparator +
           app::kSupportEmail + kSeparator + app::kNotice;
}

void TMainForm::AboutBtnClick() {
    std::wstring text = AboutText();
    MessageBoxW(Handle(), text.c_str(), ui::Application::Instance().Title().c_str(), MB_OK);
}

void TMainForm::HelpBtnClick() { HelpForm->Show(); }

void TMainForm::TextPositionButtonClick() { TextPositionForm->ShowModal(); }
void TMainForm::TextSettingsButtonClick() { TextSettingsForm->ShowModal(); }
void TMainForm::PictPositionButtonClick() { PictPositionForm->ShowModal(); }
void TMainForm::PictSettingsButtonClick() { PictSettingsForm->ShowModal(); }

void TMainForm::UrlLabelClick() {
    // The shell's answer is not checked: a browser that fails to start is not our error.
    std::wstring page = std::wstring(L"https://") + app::kWebAddress + L"/";
    ShellExecuteW(Handle(), L"open", page.c_str(), L"", L"", SW_SHOW);
}

// ---- the background: options window, tray icon, hotkey, command line (Background.h) ----

void TMainForm::StartBackground(const app::CommandLine& switches) {
    Flasher.SetTimingLog(switches.timingLog);
    background_ = std::make_unique<app::Background>(*this);
    startsInTray_ = background_->Begin(switches);
}

void TMainForm::OptionsItemClick() {
    DurationEditChange();
    if (OptionsForm->Execute() && background_) background_->Apply();
}

LRESULT TMainForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == kOptionsCommand) {
        ui::Guarded([this] { OptionsItemClick(); });
        return 0;
    }
    if (msg == WM_DISPLAYCHANGE || msg == WM_DPICHANGED) Flasher.DisplayChanged();
    if (background_) {
        LRESULT result = 0;
        if (background_->HandleMessage(msg, wp, lp, result)) return result;
    }
    return TForm::WndProc(msg, wp, lp);
}
