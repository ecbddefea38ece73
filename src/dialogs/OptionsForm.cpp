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

constexpr wchar_t kLanguageValue[] = L"Language";

constexpr Bounds kFramesGroupBox{8, 5, 404, 125};
constexpr Bounds kOrderGroupBox{8, 135, 404, 45};
constexpr Bounds kBackgroundGroupBox{8, 185, 404, 100};

// A pair of radio buttons as one choice: 1 the second, otherwise 0, the first and the default.
int ChoiceOf(const ui::RadioButton&, const ui::RadioButton& second) { return second.Checked() ? 1 : 0; }
void SetChoice(ui::RadioButton& first, ui::RadioButton& second, int choice) {
    first.SetChecked(choice == 0);
    second.SetChecked(choice == 1);
}
}  // namespace

TOptionsForm::TOptionsForm()
    : TStoredForm(ui::FormDesign{.name = L"TOptionsForm",
                                 .caption = std::wstring(Text(TextId::OptionsCaption)),
                                 .width = 420,
                                 .height = 330,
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
                        {.checked = true, .startsGroup = true});
    OverlayRB.Create(Within(kFramesGroupBox, {200, 22, 195, 17}), Text(TextId::OptionsOverlay), font, {});
    PrimaryMonitorRB.Create(Within(kFramesGroupBox, {10, 46, 185, 17}), Text(TextId::OptionsPrimaryMonitor), font,
                            {.checked = true, .startsGroup = true});
    AllMonitorsRB.Create(Within(kFramesGroupBox, {200, 46, 195, 17}), Text(TextId::OptionsAllMonitors), font, {});
    // The long caption wraps onto a second line.
    QuietFullScreenCheck.Create(Within(kFramesGroupBox, {10, 72, 385, 44}), Text(TextId::OptionsQuietFullScreen),
                                font, {.multiLine = true});
    RandomOrderCheck.Create(Within(kOrderGroupBox, {10, 20, 180, 17}), Text(TextId::OptionsRandomOrder), font, {});
    SmoothScalingCheck.Create(Within(kOrderGroupBox, {200, 20, 195, 17}), Text(TextId::OptionsSmoothScaling), font,
                              {.checked = true});
    // The language choice stands right of the two boxes, which leave it room.
    TrayIconCheck.Create(Within(kBackgroundGroupBox, {10, 22, 225, 17}), Text(TextId::OptionsTrayIcon), font, {});
    AutoStartCheck.Create(Within(kBackgroundGroupBox, {10, 46, 225, 17}), Text(TextId::OptionsAutoStart), font, {});
    HotKeyLabel.Create(Within(kBackgroundGroupBox, {10, 74, 210, 16}), Text(TextId::OptionsHotKeyLabel), font,
                       {.accessKey = true});
    HotKeyEdit.Create(Within(kBackgroundGroupBox, {225, 70, 170, 22}), font);
    // After the hotkey box, so that the label's Alt letter still reaches the box.
    LanguageLabel.Create(Within(kBackgroundGroupBox, {240, 24, 155, 16}), Text(TextId::OptionsLanguageLabel), font);
    RussianRB.Create(Within(kBackgroundGroupBox, {240, 46, 75, 17}), Text(TextId::OptionsRussian), font,
                     {.checked = true, .startsGroup = true});
    EnglishRB.Create(Within(kBackgroundGroupBox, {320, 46, 75, 17}), Text(TextId::OptionsEnglish), font, {});
    OkButton.Create({244, 295, 80, 26}, Text(TextId::Ok), font, {.isDefault = true});  // Enter confirms
    CancelButton.Create({332, 295, 80, 26}, Text(TextId::Cancel), font);
    FramesGroupBox.Create(kFramesGroupBox, Text(TextId::OptionsFramesGroup), groupFont);
    OrderGroupBox.Create(kOrderGroupBox, Text(TextId::OptionsOrderGroup), groupFont);
    BackgroundGroupBox.Create(kBackgroundGroupBox, Text(TextId::OptionsBackgroundGroup), groupFont);
    FrameDurationLabel.Create({10, 292, 228, 32}, FrameDurationLabel.Text(), font);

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
    const bool changes = Language() != static_cast<int>(ui::Application::Instance().Language());
    FrameDurationLabel.SetText(changes ? std::wstring(Text(TextId::OptionsLanguageNextStart)) : frameDuration_);
}

resources::Language TOptionsForm::StoredLanguage() {
    const std::optional<std::int32_t> stored = settings::PeekInteger(kLanguageValue);
    return static_cast<resources::Language>(
        dialogs::ChoiceOrDefault(stored.value_or(0), resources::kLanguageCount, 0));
}

int TOptionsForm::FrameMethod() const { return ChoiceOf(ScreenCopyRB, OverlayRB); }
int TOptionsForm::AllMonitors() const { return ChoiceOf(PrimaryMonitorRB, AllMonitorsRB); }
int TOptionsForm::Language() const { return ChoiceOf(RussianRB, EnglishRB); }

TOptionsForm::Values TOptionsForm::Current() const {
    return {FrameMethod(), AllMonitors(), TrayIcon(),       HotKey(),
            RandomOrder(), QuietFullScreen(), AutoStart(), Language(), SmoothScaling()};
}

void TOptionsForm::Set(const Values& v) {
    SetChoice(ScreenCopyRB, OverlayRB, v.frameMethod);
    SetChoice(PrimaryMonitorRB, AllMonitorsRB, v.allMonitors);
    TrayIconCheck.SetChecked(v.trayIcon != 0);
    HotKeyEdit.SetValue(v.hotKey);
    RandomOrderCheck.SetChecked(v.randomOrder != 0);
    SmoothScalingCheck.SetChecked(v.smoothScaling != 0);
    QuietFullScreenCheck.SetChecked(v.quietFullScreen != 0);
    AutoStartCheck.SetChecked(v.autoStart != 0);
    SetChoice(RussianRB, EnglishRB, v.language);
    ShowLine();
}

// A number that is none of a choice's buttons is the default (the first button); an on/off
// number out of 0..1 is brought into it; a number the hotkey box cannot hold is none.
void TOptionsForm::ReadSettings(settings::TRegistry& r) {
    if (r.ValueExists(L"FrameMethod"))
        SetChoice(ScreenCopyRB, OverlayRB, dialogs::ChoiceOrDefault(r.ReadInteger(L"FrameMethod"), 2, 0));
    if (r.ValueExists(L"AllMonitors"))
        SetChoice(PrimaryMonitorRB, AllMonitorsRB, dialogs::ChoiceOrDefault(r.ReadInteger(L"AllMonitors"), 2, 0));
    if (r.ValueExists(L"TrayIcon")) TrayIconCheck.SetChecked(dialogs::ClampSwitch(r.ReadInteger(L"TrayIcon")));
    if (r.ValueExists(L"HotKey")) {
        const int value = r.ReadInteger(L"HotKey");
        HotKeyEdit.SetValue(dialogs::IsHotKeyValue(value) ? value : 0);
    }
    if (r.ValueExists(L"RandomOrder"))
        RandomOrderCheck.SetChecked(dialogs::ClampSwitch(r.ReadInteger(L"RandomOrder")));
    if (r.ValueExists(L"SmoothScaling"))
        SmoothScalingCheck.SetChecked(dialogs::ClampSwitch(r.ReadInteger(L"SmoothScaling")));
    if (r.ValueExists(L"QuietFullScreen"))
        QuietFullScreenCheck.SetChecked(dialogs::ClampSwitch(r.ReadInteger(L"QuietFullScreen")));
    if (r.ValueExists(L"AutoStart")) AutoStartCheck.SetChecked(dialogs::ClampSwitch(r.ReadInteger(L"AutoStart")));
    if (r.ValueExists(kLanguageValue)) {
        SetChoice(RussianRB, EnglishRB,
                  dialogs::ChoiceOrDefault(r.ReadInteger(kLanguageValue), resources::kLanguageCount, 0));
        ShowLine();
    }
}

// The window's values, in their order.
void TOptionsForm::WriteSettings(settings::TRegistry& r) {
    r.WriteInteger(L"FrameMethod", FrameMethod());
    r.WriteInteger(L"AllMonitors", AllMonitors());
    r.WriteInteger(L"TrayIcon", TrayIcon() ? 1 : 0);
    r.WriteInteger(L"HotKey", HotKey());
    r.WriteInteger(L"RandomOrder", RandomOrder() ? 1 : 0);
    r.WriteInteger(L"SmoothScaling", SmoothScaling() ? 1 : 0);
    r.WriteInteger(L"QuietFullScreen", QuietFullScreen() ? 1 : 0);
    r.WriteInteger(L"AutoStart", AutoStart() ? 1 : 0);
    r.WriteInteger(kLanguageValue, Language());
}

bool TOptionsForm::Execute() {
    const Values before = Current();
    accepted_ = false;
    ShowModal();
    if (!accepted_) Set(before);
    return accepted_;
}

void TOptionsForm::OkButtonClick() {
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
