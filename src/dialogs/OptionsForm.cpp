#include "OptionsForm.h"

#include "../core/engine/FrameTiming.h"
#include "../settings/SettingsStore.h"
#include "../settings/SettingsTransfer.h"
#include "../settings/ValueStore.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../core/dialogs/OptionRules.h"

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
using settings::ValueId;
using T = TOptionsForm;

// The flashing's warning, confirmed or not, has no control: it is the model's alone.
const settings::Binding<T> kBound[] = {
    {ValueId::FrameMethod, InRadioPair<&T::OverlayRB, &T::ScreenCopyRB>()},
    {ValueId::AllMonitors, InRadioPair<&T::AllMonitorsRB, &T::PrimaryMonitorRB>()},
    {ValueId::TrayIcon, InCheckBox<&T::TrayIconCheck>()},
    {ValueId::HotKey, InNumberBox<&T::HotKeyEdit>()},
    {ValueId::RandomOrder, InCheckBox<&T::RandomOrderCheck>()},
    {ValueId::SmoothScaling, InCheckBox<&T::SmoothScalingCheck>()},
    {ValueId::TextRandomPlace, InCheckBox<&T::TextRandomPlaceCheck>()},
    {ValueId::PictRandomPlace, InCheckBox<&T::PictRandomPlaceCheck>()},
    // The opacity box holds a percentage in steps.
    {ValueId::Opacity,
     {[](const T& f) -> settings::Value { return f.Opacity(); },
      [](T& f, const settings::Value& v) { f.OpacityEdit.SetValue(settings::Number(v)); }}},
    {ValueId::QuietFullScreen, InCheckBox<&T::QuietFullScreenCheck>()},
    {ValueId::AutoStart, InCheckBox<&T::AutoStartCheck>()},
    {ValueId::FlashLimit, InCheckBox<&T::FlashLimitCheck>()},
    {ValueId::Language, InRadioPair<&T::EnglishRB, &T::RussianRB>()},
    {ValueId::KeepOutOfCapture, InCheckBox<&T::KeepOutOfCaptureCheck>()},
};
}  // namespace

TOptionsForm::TOptionsForm()
    : TBoundForm(ui::FormDesign{.name = L"TOptionsForm",
                                 .caption = std::wstring(Text(TextId::OptionsCaption)),
                                 .width = 420,
                                 .height = 577,
                                 .clientSize = true,
                                 .border = ui::BorderKind::Single},
                 settings::Group::Options, kBound) {}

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
    const settings::Range opacity = settings::RangeOf(ValueId::Opacity);
    OpacityEdit.Create(Within(kLookGroupBox, {225, 70, 70, 22}), font, opacity.least, opacity.most, opacity.most);
    OpacityEdit.SetIncrement(dialogs::kOpacityStep);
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
    AutoStartCheck.OnClick = [this] { ShowStore(); };
    ShowStore();
    const std::pair<ui::Control*, TextId> tips[] = {
        {&ScreenCopyRB, TextId::TipScreenCopy},          {&OverlayRB, TextId::TipOverlay},
        {&AllMonitorsRB, TextId::TipAllMonitors},        {&QuietFullScreenCheck, TextId::TipQuietFullScreen},
        {&OpacityEdit, TextId::TipOpacity},              {&SmoothScalingCheck, TextId::TipSmoothScaling},
        {&HotKeyEdit, TextId::TipHotKey},                {&KeepOutOfCaptureCheck, TextId::TipKeepOutOfCapture},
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
    before_ = Values();
    ShowLine();
    ShowStore();
    if (refused.empty()) return;
    std::wstring message = Text(TextId::ImportSkipped, {ImportDialog.FileName});
    for (const std::wstring& m : refused) message += L"\n" + ui::WithFullStop(m);
    throw ui::Error(message);
}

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
    const settings::StoredLine& language = settings::LineOf(ValueId::Language);
    const std::optional<std::int32_t> stored = settings::PeekInteger(language.name);
    const int initial = std::get<std::int32_t>(language.initial);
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

bool TOptionsForm::FlashWarningSeen() const { return settings::Model().On(ValueId::FlashWarningSeen); }
void TOptionsForm::SetFlashWarningSeen(bool seen) { settings::Model().Set(ValueId::FlashWarningSeen, seen ? 1 : 0); }

void TOptionsForm::ValuesApplied() {
    ShowLine();
    ShowStore();
    ShowCaptureNote();
}

bool TOptionsForm::Execute() {
    before_ = Values();
    accepted_ = imported_ = false;
    executing_ = true;
    try {
        ShowModal();
    } catch (...) {
        executing_ = false;
        throw;
    }
    if (accepted_) PullValues();  // a box that tells no change of its own (the hotkey's) included
    else PutValues(before_);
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
