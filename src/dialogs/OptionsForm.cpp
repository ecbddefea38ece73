#include "OptionsForm.h"

#include "../core/engine/FrameTiming.h"
#include "../core/resources/Languages.h"
#include "../core/ui/Layout.h"
#include "../settings/SettingsStore.h"
#include "../settings/SettingsTransfer.h"
#include "../settings/ValueStore.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "../core/dialogs/OptionRules.h"
#include "MaskForm.h"

#include <algorithm>

namespace {
using resources::TextId;
using ui::Beside;
using ui::Bounds;
using ui::Text;
using ui::UiFont;
using ui::kRest;

// The window's design: its width, the margin round the pages and the buttons, the tabs' strip
// above the pages.
constexpr int kClientWidth = 430;
constexpr int kMargin = 8;
constexpr int kTabsHeight = 24;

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
    {ValueId::Language,
     {[](const T& f) -> settings::Value { return static_cast<int>(f.Language()); },
      [](T& f, const settings::Value& v) { f.SetLanguage(static_cast<resources::Language>(settings::Number(v))); }}},
    {ValueId::KeepOutOfCapture, InCheckBox<&T::KeepOutOfCaptureCheck>()},
};
}  // namespace

TOptionsForm::TOptionsForm(TMaskForm& mask)
    : TBoundForm(ui::FormDesign{.name = L"TOptionsForm",
                                 .caption = std::wstring(Text(TextId::OptionsCaption)),
                                 .clientSize = true,
                                 .border = ui::BorderKind::Single},
                 settings::Group::Options, kBound),
      mask_(mask) {
    for (int i = 0; i < resources::kLanguageCount; ++i)
        LanguageButtons.push_back(std::make_unique<ui::RadioButton>(*this));
}

void TOptionsForm::BuildControls() {
    // Laid out by rows: each control takes the next row of its group (or a cell of it), each
    // group the next of its page, and the window is as tall as the taller page. Creation order
    // is the keyboard order: the first page, the second, the buttons, the tabs; the frames come
    // after what they hold so they lie beneath. Each choice has its Alt+letter, one letter per
    // window, never the first of a caption (Wine skips it) nor a capital; the label's goes to
    // the box made right after it. OK and Cancel are Enter and Esc.
    const ui::FontDesc font = UiFont(13);
    const ui::FontDesc groupFont = UiFont(13, ui::clBlue, ui::fsBold);
    const Bounds pageArea{kMargin, kMargin + kTabsHeight + kMargin, kClientWidth - 2 * kMargin, 0};
    // Every control made by build lies on the page.
    auto page = [this](Page number, const auto& build) {
        const std::size_t first = CreationOrder().size();
        build();
        for (std::size_t i = first; i < CreationOrder().size(); ++i) Pages.Place(number, *CreationOrder()[i]);
    };

    ui::Column frames(pageArea);
    page(FramesPage, [&] {
        ui::Column shown = frames.Group();
        auto [screen, window] = shown.Cells<2>(17, {185, kRest});
        ScreenCopyRB.Create(screen, Text(TextId::OptionsScreenCopy), font, {.startsGroup = true});
        OverlayRB.Create(window, Text(TextId::OptionsOverlay), font, {});
        auto [primary, every] = shown.Cells<2>(17, {185, kRest});
        PrimaryMonitorRB.Create(primary, Text(TextId::OptionsPrimaryMonitor), font, {.startsGroup = true});
        AllMonitorsRB.Create(every, Text(TextId::OptionsAllMonitors), font, {});
        // The long caption wraps onto a second line.
        QuietFullScreenCheck.Create(shown.Row(34), Text(TextId::OptionsQuietFullScreen), font, {.multiLine = true});
        // Last of the frames' group, in the keyboard order too; its note takes the rest of the row.
        auto [capture, note] = shown.Cells<2>(17, {304, kRest});
        KeepOutOfCaptureCheck.Create(capture, Text(TextId::OptionsKeepOutOfCapture), font, {});
        CaptureNoteLabel.Create(Beside(note), Text(TextId::OptionsCaptureNotWithScreenCopy), UiFont(11));
        const Bounds shownBox = frames.Close(shown);

        ui::Column look = frames.Group();
        TextRandomPlaceCheck.Create(look.Row(17), Text(TextId::OptionsTextRandomPlace), font, {});
        PictRandomPlaceCheck.Create(look.Row(17), Text(TextId::OptionsPictRandomPlace), font, {});
        auto [opacityLabel, opacity, mask] = look.Cells<3>(22, {210, 70, kRest});
        OpacityLabel.Create(Beside(opacityLabel), Text(TextId::OptionsOpacityLabel), font, {.accessKey = true});
        const settings::Range opacityRange = settings::RangeOf(ValueId::Opacity);
        OpacityEdit.Create(opacity, font, opacityRange.least, opacityRange.most, opacityRange.most);
        OpacityEdit.SetIncrement(dialogs::kOpacityStep);
        // The row's free end: the mask follows the frame, as its opacity does.
        MaskButton.Create(Beside(mask, 24), Text(TextId::OptionsMaskButton), font);
        const Bounds lookBox = frames.Close(look);

        // On the first page, under the frames' own choices, where it is found at once; level
        // with the groups' rows.
        Bounds limit = frames.Row(17);
        limit.left += ui::Spacing{}.groupInset;
        limit.width -= ui::Spacing{}.groupInset;
        FlashLimitCheck.Create(limit, Text(TextId::OptionsFlashLimit), font, {});
        FramesGroupBox.Create(shownBox, Text(TextId::OptionsFramesGroup), groupFont);
        LookGroupBox.Create(lookBox, Text(TextId::OptionsLookGroup), groupFont);
    });

    ui::Column program(pageArea);
    page(ProgramPage, [&] {
        ui::Column order = program.Group();
        auto [random, smooth] = order.Cells<2>(17, {185, kRest});
        RandomOrderCheck.Create(random, Text(TextId::OptionsRandomOrder), font, {});
        SmoothScalingCheck.Create(smooth, Text(TextId::OptionsSmoothScaling), font, {});
        const Bounds orderBox = program.Close(order);

        ui::Column background = program.Group();
        TrayIconCheck.Create(background.Row(17), Text(TextId::OptionsTrayIcon), font, {});
        AutoStartCheck.Create(background.Row(17), Text(TextId::OptionsAutoStart), font, {});
        auto [hotKeyLabel, hotKey] = background.Cells<2>(22, {210, kRest});
        HotKeyLabel.Create(Beside(hotKeyLabel), Text(TextId::OptionsHotKeyLabel), font, {.accessKey = true});
        HotKeyEdit.Create(hotKey, font);
        // The label, then a button per language of the table.
        std::vector<int> widths{150};
        widths.resize(1 + LanguageButtons.size(), kRest);
        const std::vector<Bounds> languages = background.Cells(17, widths);
        LanguageLabel.Create(Beside(languages[0]), Text(TextId::OptionsLanguageLabel), font);
        for (std::size_t i = 0; i < LanguageButtons.size(); ++i)
            LanguageButtons[i]->Create(languages[i + 1], resources::kLanguages[i].caption, font,
                                       {.startsGroup = i == 0});
        const Bounds backgroundBox = program.Close(background);

        // The settings file's row: the two buttons, and below them where the values are kept.
        ui::Column file = program.Group();
        auto [exportButton, importButton] = file.Cells<2>(26, {185, kRest});
        ExportButton.Create(exportButton, Text(TextId::OptionsExport), font);
        ImportButton.Create(importButton, Text(TextId::OptionsImport), font);
        StoreLabel.Create(file.Row(32), L"", font);
        const Bounds fileBox = program.Close(file);
        OrderGroupBox.Create(orderBox, Text(TextId::OptionsOrderGroup), groupFont);
        BackgroundGroupBox.Create(backgroundBox, Text(TextId::OptionsBackgroundGroup), groupFont);
        SettingsGroupBox.Create(fileBox, Text(TextId::OptionsSettingsGroup), groupFont);
    });

    // Below the taller page: the line on the frame's duration, OK and Cancel.
    ui::Column foot({kMargin, ui::LowestBottom({&frames, &program}) + kMargin, kClientWidth - 2 * kMargin});
    auto [line, ok, cancel] = foot.Cells<3>(32, {kRest, 80, 80});
    OkButton.Create(Beside(ok, 26), Text(TextId::Ok), font, {.isDefault = true});  // Enter confirms
    CancelButton.Create(Beside(cancel, 26), Text(TextId::Cancel), font);
    FrameDurationLabel.Create(line, FrameDurationLabel.Text(), font);
    Pages.Create({kMargin, kMargin, kClientWidth - 2 * kMargin, kTabsHeight},
                 {std::wstring(Text(TextId::OptionsFramesPage)), std::wstring(Text(TextId::OptionsProgramPage))}, font);
    SetClientSize({kClientWidth, foot.Bottom() + kMargin});

    for (auto& button : LanguageButtons) button->OnClick = [this] { ShowLine(); };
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
    before_ = Values();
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
    const settings::StoredLine& language = settings::LineOf(ValueId::Language);
    const std::optional<std::int32_t> stored = settings::PeekInteger(language.name);
    return static_cast<resources::Language>(settings::Repaired(language, stored.value_or(std::get<std::int32_t>(language.initial))));
}

engine::FrameMethod TOptionsForm::FrameMethod() const {
    return OverlayRB.Checked() ? engine::FrameMethod::Overlay : engine::FrameMethod::ScreenCopy;
}
resources::Language TOptionsForm::Language() const {
    for (std::size_t i = 0; i < LanguageButtons.size(); ++i)
        if (LanguageButtons[i]->Checked()) return resources::kLanguages[i].language;
    return resources::kLanguages[0].language;
}

void TOptionsForm::SetLanguage(resources::Language language) {
    const std::size_t chosen = &resources::LanguageOf(language) - resources::kLanguages;
    for (std::size_t i = 0; i < LanguageButtons.size(); ++i) LanguageButtons[i]->SetChecked(i == chosen);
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
    Pages.SetPage(FramesPage);  // each showing starts at the first control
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


void TOptionsForm::EnterPressed() {
    if (CancelButton.Focused()) CancelButtonClick();  // Enter on the focused Cancel button means that button
    else OkButtonClick();
}
