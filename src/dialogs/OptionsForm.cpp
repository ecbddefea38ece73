#include "OptionsForm.h"

#include "../core/engine/FrameTiming.h"
#include "../settings/SettingsStore.h"
#include "../settings/SettingsTransfer.h"
#include "../settings/ValueStore.h"
#include "../settings/StoredValues.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../core/dialogs/OptionRules.h"
#include "MaskForm.h"

#include <algorithm>

namespace {
using resources::TextId;
using ui::Bounds;
using ui::Text;
using ui::UiFont;
using ui::Within;

constexpr Bounds kFramesGroupBox{8, 5, 404, 147};
constexpr Bounds kLookGroupBox{8, 157, 404, 100};
constexpr Bounds kOrderGroupBox{8, 262, 404, 45};
constexpr Bounds kBackgroundGroupBox{8, 312, 404, 100};
constexpr Bounds kSettingsGroupBox{8, 442, 404, 90};

using settings::InCheckBox;
using settings::InNumberBox;
using settings::InRadioPair;
using settings::Kind;
using T = TOptionsForm;

int ChoiceOfTwo(int stored) { return dialogs::ChoiceOrDefault(stored, 2, 0); }
int HotKeyOrNone(int stored) { return dialogs::IsHotKeyValue(stored) ? stored : 0; }

// Every option of the window once, in the order it is stored: a pair of radio buttons holds 0
// for the first and 1 for the second; a number that is none of a choice's buttons is the default
// (the first button); an on/off number out of 0..1 is brought into it; a number the hotkey box
// cannot hold is none; the opacity box holds a percentage in steps.
const settings::StoredValue<T> kStored[] = {
    {L"FrameMethod", Kind::Integer, 0, InRadioPair<&T::OverlayRB, &T::ScreenCopyRB>(), ChoiceOfTwo},
    {L"AllMonitors", Kind::Integer, 0, InRadioPair<&T::AllMonitorsRB, &T::PrimaryMonitorRB>(), ChoiceOfTwo},
    {L"TrayIcon", Kind::Integer, 0, InCheckBox<&T::TrayIconCheck>(), dialogs::ClampSwitch},
    {L"HotKey", Kind::Integer, 0, InNumberBox<&T::HotKeyEdit>(), HotKeyOrNone},
    {L"RandomOrder", Kind::Integer, 0, InCheckBox<&T::RandomOrderCheck>(), dialogs::ClampSwitch},
    {L"SmoothScaling", Kind::Integer, 1, InCheckBox<&T::SmoothScalingCheck>(), dialogs::ClampSwitch},
    {L"TextRandomPlace", Kind::Integer, 0, InCheckBox<&T::TextRandomPlaceCheck>(), dialogs::ClampSwitch},
    {L"PictRandomPlace", Kind::Integer, 0, InCheckBox<&T::PictRandomPlaceCheck>(), dialogs::ClampSwitch},
    {L"Opacity", Kind::Integer, dialogs::kFullOpacity,
     {[](const T& f) -> settings::Value { return f.Opacity(); },
      [](T& f, const settings::Value& v) { f.OpacityEdit.SetValue(settings::Number(v)); }},
     dialogs::StoredOpacity},
    {L"QuietFullScreen", Kind::Integer, 0, InCheckBox<&T::QuietFullScreenCheck>(), dialogs::ClampSwitch},
    {L"AutoStart", Kind::Integer, 0, InCheckBox<&T::AutoStartCheck>(), dialogs::ClampSwitch},
    // On for every user, those whose settings are older too; the warning is confirmed once.
    {L"FlashLimit", Kind::Integer, 1, InCheckBox<&T::FlashLimitCheck>(), dialogs::ClampSwitch},
    {L"FlashWarningSeen", Kind::Integer, 0,
     {[](const T& f) -> settings::Value { return f.FlashWarningSeen() ? 1 : 0; },
      [](T& f, const settings::Value& v) { f.SetFlashWarningSeen(settings::Number(v) != 0); }},
     dialogs::ClampSwitch},
    // The language is read ahead of every window from this line, found by its name.
    {L"Language", Kind::Integer, 0, InRadioPair<&T::EnglishRB, &T::RussianRB>(), ChoiceOfTwo},
    {L"KeepOutOfCapture", Kind::Integer, 1, InCheckBox<&T::KeepOutOfCaptureCheck>(), dialogs::ClampSwitch},
};
// Found by its name: more values follow it.
const settings::StoredValue<T>& kLanguageValue =
    *std::find_if(std::begin(kStored), std::end(kStored),
                  [](const settings::StoredValue<T>& v) { return std::wstring_view(v.name) == L"Language"; });
}  // namespace

TOptionsForm::TOptionsForm(TMaskForm& mask)
    : TStoredForm(ui::FormDesign{.name = L"TOptionsForm",
                                 .caption = std::wstring(Text(TextId::OptionsCaption)),
                                 .width = 420,
                                 .height = 577,
                                 .clientSize = true,
                                 .border = ui::BorderKind::Single}),
      mask_(mask) {}

void TOptionsForm::BuildControls() {
    // Creation order is the keyboard order; the frames come last so they lie beneath. Each
    // choice has its Alt+letter, one letter per window, never the first of a caption (Wine skips
    // it) nor a capital; the label's goes to the hotkey box made right after it. OK and Cancel
    // are Enter and Esc.
    const ui::FontDesc font = UiFont(13);
    const ui::FontDesc groupFont = UiFont(13, ui::clBlue, ui::fsBold);
    ScreenCopyRB.Create(Within(kFramesGroupBox, {10, 22, 185, 17}), Text(TextId::OptionsScreenCopy), font,
                        {.startsGroup = true});
    OverlayRB.Create(Within(kFramesGroupBox, {200, 22, 195, 17}), Text(TextId::OptionsOverlay), font, {});
    PrimaryMonitorRB.Create(Within(kFramesGroupBox, {10, 46, 185, 17}), Text(TextId::OptionsPrimaryMonitor), font,
                            {.startsGroup = true});
    AllMonitorsRB.Create(Within(kFramesGroupBox, {200, 46, 195, 17}), Text(TextId::OptionsAllMonitors), font, {});
    // The long caption wraps onto a second line.
    QuietFullScreenCheck.Create(Within(kFramesGroupBox, {10, 72, 385, 44}), Text(TextId::OptionsQuietFullScreen),
                                font, {.multiLine = true});
    // Last of the frames' group, in the keyboard order too; its note takes the rest of the row.
    KeepOutOfCaptureCheck.Create(Within(kFramesGroupBox, {10, 122, 304, 17}), Text(TextId::OptionsKeepOutOfCapture),
                                 font, {});
    CaptureNoteLabel.Create(Within(kFramesGroupBox, {316, 124, 82, 16}), Text(TextId::OptionsCaptureNotWithScreenCopy),
                            UiFont(11));
    TextRandomPlaceCheck.Create(Within(kLookGroupBox, {10, 22, 385, 17}), Text(TextId::OptionsTextRandomPlace), font, {});
    PictRandomPlaceCheck.Create(Within(kLookGroupBox, {10, 46, 385, 17}), Text(TextId::OptionsPictRandomPlace), font,
                                {});
    OpacityLabel.Create(Within(kLookGroupBox, {10, 74, 210, 16}), Text(TextId::OptionsOpacityLabel), font,
                        {.accessKey = true});
    OpacityEdit.Create(Within(kLookGroupBox, {225, 70, 70, 22}), font, dialogs::kLeastOpacity, dialogs::kFullOpacity,
                       dialogs::kFullOpacity);
    OpacityEdit.SetIncrement(dialogs::kOpacityStep);
    // Right of the opacity box, the row's free end.
    MaskButton.Create(Within(kLookGroupBox, {305, 69, 90, 24}), Text(TextId::OptionsMaskButton), font);
    RandomOrderCheck.Create(Within(kOrderGroupBox, {10, 20, 180, 17}), Text(TextId::OptionsRandomOrder), font, {});
    SmoothScalingCheck.Create(Within(kOrderGroupBox, {200, 20, 195, 17}), Text(TextId::OptionsSmoothScaling), font,
                              {});
    // The language choice stands right of the two boxes, which leave it room.
    TrayIconCheck.Create(Within(kBackgroundGroupBox, {10, 22, 225, 17}), Text(TextId::OptionsTrayIcon), font, {});
    AutoStartCheck.Create(Within(kBackgroundGroupBox, {10, 46, 225, 17}), Text(TextId::OptionsAutoStart), font, {});
    HotKeyLabel.Create(Within(kBackgroundGroupBox, {10, 74, 210, 16}), Text(TextId::OptionsHotKeyLabel), font,
                       {.accessKey = true});
    HotKeyEdit.Create(Within(kBackgroundGroupBox, {225, 70, 170, 22}), font);
    // After the hotkey box, so that the label's Alt letter still reaches the box.
    LanguageLabel.Create(Within(kBackgroundGroupBox, {240, 24, 155, 16}), Text(TextId::OptionsLanguageLabel), font);
    RussianRB.Create(Within(kBackgroundGroupBox, {240, 46, 75, 17}), Text(TextId::OptionsRussian), font,
                     {.startsGroup = true});
    EnglishRB.Create(Within(kBackgroundGroupBox, {320, 46, 75, 17}), Text(TextId::OptionsEnglish), font, {});
    FlashLimitCheck.Create({18, 419, 394, 17}, Text(TextId::OptionsFlashLimit), font, {});
    // The settings file's row: the two buttons, and below them where the values are kept.
    ExportButton.Create(Within(kSettingsGroupBox, {10, 20, 185, 26}), Text(TextId::OptionsExport), font);
    ImportButton.Create(Within(kSettingsGroupBox, {205, 20, 190, 26}), Text(TextId::OptionsImport), font);
    StoreLabel.Create(Within(kSettingsGroupBox, {10, 52, 385, 32}), L"", font);
    OkButton.Create({244, 542, 80, 26}, Text(TextId::Ok), font, {.isDefault = true});  // Enter confirms
    CancelButton.Create({332, 542, 80, 26}, Text(TextId::Cancel), font);
    FramesGroupBox.Create(kFramesGroupBox, Text(TextId::OptionsFramesGroup), groupFont);
    LookGroupBox.Create(kLookGroupBox, Text(TextId::OptionsLookGroup), groupFont);
    OrderGroupBox.Create(kOrderGroupBox, Text(TextId::OptionsOrderGroup), groupFont);
    BackgroundGroupBox.Create(kBackgroundGroupBox, Text(TextId::OptionsBackgroundGroup), groupFont);
    SettingsGroupBox.Create(kSettingsGroupBox, Text(TextId::OptionsSettingsGroup), groupFont);
    FrameDurationLabel.Create({10, 539, 228, 32}, FrameDurationLabel.Text(), font);
    settings::SetInitial(Stored(), *this);
    ShowCaptureNote();

    RussianRB.OnClick = [this] { ShowLine(); };
    EnglishRB.OnClick = [this] { ShowLine(); };
    FlashLimitCheck.OnClick = [this] { FlashLimitCheckClick(); };
    OkButton.OnClick = [this] { OkButtonClick(); };
    ScreenCopyRB.OnClick = [this] { ShowCaptureNote(); };
    OverlayRB.OnClick = [this] { ShowCaptureNote(); };
    CancelButton.OnClick = [this] { CancelButtonClick(); };
    ExportDialog.Filter = ImportDialog.Filter = Text(TextId::SettingsFileFilter);
    ExportDialog.FileName = settings::kSettingsFileName;  // a file that makes a portable copy of another
    ExportDialog.DefaultExt = L"ini";
    ImportDialog.HideReadOnly = true;
    ExportButton.OnClick = [this] { ExportButtonClick(); };
    ImportButton.OnClick = [this] { ImportButtonClick(); };
    MaskButton.OnClick = [this] { MaskButtonClick(); };
    AutoStartCheck.OnClick = [this] { ShowStore(); };
    ShowStore();
    const std::pair<ui::Control*, TextId> tips[] = {
        {&ScreenCopyRB, TextId::TipScreenCopy},          {&OverlayRB, TextId::TipOverlay},
        {&AllMonitorsRB, TextId::TipAllMonitors},        {&QuietFullScreenCheck, TextId::TipQuietFullScreen},
        {&OpacityEdit, TextId::TipOpacity},              {&SmoothScalingCheck, TextId::TipSmoothScaling},
        {&HotKeyEdit, TextId::TipHotKey},                {&KeepOutOfCaptureCheck, TextId::TipKeepOutOfCapture},
        {&MaskButton, TextId::TipMaskButton},
    };
    for (const auto& [control, tip] : tips) control->SetTip(Text(tip));
}

void TOptionsForm::ShowStore() {
    const bool portable = !settings::ChosenStore().FilePath().empty();
    std::wstring line(Text(portable ? TextId::OptionsSettingsInFile : TextId::OptionsSettingsInRegistry));
    if (portable && AutoStartCheck.Checked()) line += L"\n" + std::wstring(Text(TextId::OptionsAutoStartInRegistry));
    StoreLabel.SetText(line);
}

void TOptionsForm::ExportButtonClick() {
    if (!ExportDialog.Execute(Handle())) return;
    settings::ExportSettings(ExportDialog.FileName);
}

void TOptionsForm::ImportButtonClick() {
    if (!ImportDialog.Execute(Handle())) return;
    const std::vector<std::wstring> refused = settings::ImportSettings(ImportDialog.FileName);
    imported_ = true;
    before_ = settings::ValuesOf(Stored(), *this);
    ShowLine();
    ShowStore();
    if (refused.empty()) return;
    std::wstring message = Text(TextId::ImportSkipped, {ImportDialog.FileName});
    for (const std::wstring& m : refused) message += L"\n" + ui::WithFullStop(m);
    throw ui::Error(message);
}

void TOptionsForm::MaskButtonClick() { mask_.Execute(); }

void TOptionsForm::ShowFrameDuration(int milliseconds, bool composed, double refreshHz) {
    frameDuration_ = engine::FrameDurationLine(milliseconds, composed, refreshHz,
                                               ui::Application::Instance().Language());
    ShowLine();
}

void TOptionsForm::ShowLine() {
    const bool changes = Language() != ui::Application::Instance().Language();
    FrameDurationLabel.SetText(changes ? std::wstring(Text(TextId::OptionsLanguageNextStart)) : frameDuration_);
}

// The screen copy draws on the screen itself, which no capture can leave out: the choice is
// greyed and the note says why.
void TOptionsForm::ShowCaptureNote() {
    const bool window = OverlayRB.Checked();
    KeepOutOfCaptureCheck.SetEnabled(window);
    CaptureNoteLabel.SetText(window ? std::wstring_view() : Text(TextId::OptionsCaptureNotWithScreenCopy));
}

resources::Language TOptionsForm::StoredLanguage() {
    const std::optional<std::int32_t> stored = settings::PeekInteger(kLanguageValue.name);
    const int initial = std::get<std::int32_t>(kLanguageValue.initial);
    return static_cast<resources::Language>(
        dialogs::ChoiceOrDefault(stored.value_or(initial), resources::kLanguageCount, initial));
}

engine::FrameMethod TOptionsForm::FrameMethod() const {
    return OverlayRB.Checked() ? engine::FrameMethod::Overlay : engine::FrameMethod::ScreenCopy;
}
resources::Language TOptionsForm::Language() const {
    return EnglishRB.Checked() ? resources::Language::English : resources::Language::Russian;
}

int TOptionsForm::Opacity() const { return dialogs::TypedOpacity(OpacityEdit.Value()); }

settings::StoredList<TOptionsForm> TOptionsForm::Stored() { return kStored; }

void TOptionsForm::ReadSettings(settings::TRegistry& r) {
    settings::ReadValues(Stored(), *this, r);
    ShowLine();
    ShowStore();
    ShowCaptureNote();
}

void TOptionsForm::WriteSettings(settings::TRegistry& r) { settings::WriteValues(Stored(), *this, r); }

bool TOptionsForm::Execute() {
    before_ = settings::ValuesOf(Stored(), *this);
    accepted_ = imported_ = false;
    executing_ = true;
    try {
        ShowModal();
    } catch (...) {
        executing_ = false;
        throw;
    }
    if (!accepted_) {
        settings::SetValues(Stored(), *this, before_);
        ShowLine();
        ShowStore();
        ShowCaptureNote();
    }
    executing_ = false;
    return accepted_ || imported_;
}

void TOptionsForm::OkButtonClick() {
    // The box shows the opacity that counts: a typed number goes to its step.
    OpacityEdit.SetValue(Opacity());
    accepted_ = true;
    Close();
}

void TOptionsForm::FlashLimitCheckClick() {
    // Turned off by the user: asked once, with the warning's words; Cancel keeps it on.
    if (FlashLimitCheck.Checked()) return;
    const std::wstring question =
        std::wstring(Text(TextId::FlashWarning)) + L"\r\n\r\n" + std::wstring(Text(TextId::FlashLimitOffQuestion));
    if (!ui::ConfirmWarning(question)) FlashLimitCheck.SetChecked(true);
}

void TOptionsForm::CancelButtonClick() {
    accepted_ = false;
    Close();
}


LRESULT TOptionsForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Enter and Esc arrive from the keyboard handling as OK and Cancel commands of no control.
    if (msg == WM_COMMAND && lp == 0 && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        ui::Guarded([&] {
            // Enter on the focused Cancel button means that button.
            if (LOWORD(wp) == IDOK && !CancelButton.Focused()) OkButtonClick();
            else CancelButtonClick();
        });
        return 0;
    }
    return TStoredForm::WndProc(msg, wp, lp);
}
