#include "OptionsForm.h"

#include "../core/engine/FrameTiming.h"
#include "../settings/SettingsStore.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../core/dialogs/OptionRules.h"

TOptionsForm* OptionsForm = nullptr;

namespace {
using resources::TextId;
using ui::Bounds;
using ui::Text;
using ui::UiFont;
using ui::Within;

constexpr Bounds kFramesGroupBox{8, 5, 404, 125};
constexpr Bounds kLookGroupBox{8, 135, 404, 100};
constexpr Bounds kOrderGroupBox{8, 240, 404, 45};
constexpr Bounds kBackgroundGroupBox{8, 290, 404, 100};

// How a stored number is held: a check box (on/off), a pair of radio buttons (0 the first, 1
// the second), the hotkey box or the opacity box (a percentage in steps).
enum class Kind { Switch, Choice, HotKey, Opacity };

// One stored option of the window: its value name, its kind, the number it starts with, and the
// control or controls that hold it.
struct StoredOption {
    const wchar_t* name;
    Kind kind;
    int initial;
    ui::CheckBox TOptionsForm::*check = nullptr;
    ui::RadioButton TOptionsForm::*first = nullptr;
    ui::RadioButton TOptionsForm::*second = nullptr;
};

// Every option of the window once, in the order it is stored. Reading, writing, the repair of a
// value of the wrong kind, Cancel's putting back and the defaults all go over this list.
const StoredOption kOptions[] = {
    {L"FrameMethod", Kind::Choice, 0, nullptr, &TOptionsForm::ScreenCopyRB, &TOptionsForm::OverlayRB},
    {L"AllMonitors", Kind::Choice, 0, nullptr, &TOptionsForm::PrimaryMonitorRB, &TOptionsForm::AllMonitorsRB},
    {L"TrayIcon", Kind::Switch, 0, &TOptionsForm::TrayIconCheck},
    {L"HotKey", Kind::HotKey, 0},
    {L"RandomOrder", Kind::Switch, 0, &TOptionsForm::RandomOrderCheck},
    {L"SmoothScaling", Kind::Switch, 1, &TOptionsForm::SmoothScalingCheck},
    {L"TextRandomPlace", Kind::Switch, 0, &TOptionsForm::TextRandomPlaceCheck},
    {L"PictRandomPlace", Kind::Switch, 0, &TOptionsForm::PictRandomPlaceCheck},
    {L"Opacity", Kind::Opacity, dialogs::kFullOpacity},
    {L"QuietFullScreen", Kind::Switch, 0, &TOptionsForm::QuietFullScreenCheck},
    {L"AutoStart", Kind::Switch, 0, &TOptionsForm::AutoStartCheck},
    {L"Language", Kind::Choice, 0, nullptr, &TOptionsForm::RussianRB, &TOptionsForm::EnglishRB},
};
const StoredOption& kLanguageOption = kOptions[std::size(kOptions) - 1];

// A stored number as the option takes it: a number that is none of a choice's buttons is the
// default (the first button); an on/off number out of 0..1 is brought into it; a number the
// hotkey box cannot hold is none.
int Repaired(const StoredOption& option, int stored) {
    switch (option.kind) {
    case Kind::Switch: return dialogs::ClampSwitch(stored);
    case Kind::Choice: return dialogs::ChoiceOrDefault(stored, 2, 0);
    case Kind::HotKey: return dialogs::IsHotKeyValue(stored) ? stored : 0;
    case Kind::Opacity: return dialogs::StoredOpacity(stored);
    }
    return option.initial;
}

// The option's number as its controls hold it.
int ValueOf(const TOptionsForm& form, const StoredOption& option) {
    switch (option.kind) {
    case Kind::Switch: return (form.*option.check).Checked() ? 1 : 0;
    case Kind::Choice: return (form.*option.second).Checked() ? 1 : 0;
    case Kind::HotKey: return form.HotKeyEdit.Value();
    case Kind::Opacity: return form.Opacity();
    }
    return option.initial;
}

void SetValueOf(TOptionsForm& form, const StoredOption& option, int value) {
    switch (option.kind) {
    case Kind::Switch: (form.*option.check).SetChecked(value != 0); break;
    case Kind::Choice:
        (form.*option.first).SetChecked(value == 0);
        (form.*option.second).SetChecked(value == 1);
        break;
    case Kind::HotKey: form.HotKeyEdit.SetValue(value); break;
    case Kind::Opacity: form.OpacityEdit.SetValue(value); break;
    }
}
}  // namespace

TOptionsForm::TOptionsForm()
    : TStoredForm(ui::FormDesign{.name = L"TOptionsForm",
                                 .caption = std::wstring(Text(TextId::OptionsCaption)),
                                 .width = 420,
                                 .height = 435,
                                 .clientSize = true,
                                 .border = ui::BorderKind::Single}) {}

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
    TextRandomPlaceCheck.Create(Within(kLookGroupBox, {10, 22, 385, 17}), Text(TextId::OptionsTextRandomPlace), font, {});
    PictRandomPlaceCheck.Create(Within(kLookGroupBox, {10, 46, 385, 17}), Text(TextId::OptionsPictRandomPlace), font,
                                {});
    OpacityLabel.Create(Within(kLookGroupBox, {10, 74, 210, 16}), Text(TextId::OptionsOpacityLabel), font,
                        {.accessKey = true});
    OpacityEdit.Create(Within(kLookGroupBox, {225, 70, 70, 22}), font, dialogs::kLeastOpacity, dialogs::kFullOpacity,
                       dialogs::kFullOpacity);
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
    OkButton.Create({244, 400, 80, 26}, Text(TextId::Ok), font, {.isDefault = true});  // Enter confirms
    CancelButton.Create({332, 400, 80, 26}, Text(TextId::Cancel), font);
    FramesGroupBox.Create(kFramesGroupBox, Text(TextId::OptionsFramesGroup), groupFont);
    LookGroupBox.Create(kLookGroupBox, Text(TextId::OptionsLookGroup), groupFont);
    OrderGroupBox.Create(kOrderGroupBox, Text(TextId::OptionsOrderGroup), groupFont);
    BackgroundGroupBox.Create(kBackgroundGroupBox, Text(TextId::OptionsBackgroundGroup), groupFont);
    FrameDurationLabel.Create({10, 397, 228, 32}, FrameDurationLabel.Text(), font);
    for (const StoredOption& option : kOptions) SetValueOf(*this, option, option.initial);

    RussianRB.OnClick = [this] { ShowLine(); };
    EnglishRB.OnClick = [this] { ShowLine(); };
    OkButton.OnClick = [this] { OkButtonClick(); };
    CancelButton.OnClick = [this] { CancelButtonClick(); };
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

resources::Language TOptionsForm::StoredLanguage() {
    const std::optional<std::int32_t> stored = settings::PeekInteger(kLanguageOption.name);
    return static_cast<resources::Language>(
        dialogs::ChoiceOrDefault(stored.value_or(kLanguageOption.initial), resources::kLanguageCount, 0));
}

engine::FrameMethod TOptionsForm::FrameMethod() const {
    return OverlayRB.Checked() ? engine::FrameMethod::Overlay : engine::FrameMethod::ScreenCopy;
}
resources::Language TOptionsForm::Language() const {
    return EnglishRB.Checked() ? resources::Language::English : resources::Language::Russian;
}

int TOptionsForm::Opacity() const { return dialogs::TypedOpacity(OpacityEdit.Value()); }

TOptionsForm::Values TOptionsForm::Current() const {
    Values values;
    for (const StoredOption& option : kOptions) values.push_back(ValueOf(*this, option));
    return values;
}

void TOptionsForm::Set(const Values& values) {
    for (std::size_t i = 0; i < std::size(kOptions); ++i) SetValueOf(*this, kOptions[i], values[i]);
    ShowLine();
}

void TOptionsForm::ReadSettings(settings::TRegistry& r) {
    for (const StoredOption& option : kOptions) {
        if (!r.ValueExists(option.name)) continue;
        SetValueOf(*this, option, Repaired(option, r.ReadInteger(option.name)));
        if (&option == &kLanguageOption) ShowLine();
    }
}

// The window's values, in their order.
void TOptionsForm::WriteSettings(settings::TRegistry& r) {
    for (const StoredOption& option : kOptions) r.WriteInteger(option.name, ValueOf(*this, option));
}

bool TOptionsForm::Execute() {
    const Values before = Current();
    accepted_ = false;
    ShowModal();
    if (!accepted_) Set(before);
    return accepted_;
}

void TOptionsForm::OkButtonClick() {
    // The box shows the opacity that counts: a typed number goes to its step.
    OpacityEdit.SetValue(Opacity());
    accepted_ = true;
    Close();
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
    return TForm::WndProc(msg, wp, lp);
}
