#include "MaskForm.h"

#include "../core/dialogs/MaskRules.h"
#include "../core/dialogs/OptionRules.h"
#include "../core/ui/Layout.h"
#include "../core/ui/SpinRules.h"
#include "../core/engine/PictureKinds.h"
#include "../engine/Paths.h"
#include "../resources/resource.h"
#include "../ui/Application.h"
#include "../ui/Error.h"

using resources::TextId;

// The places of the values that are not one control's.
struct MaskPlaces {
    using T = TMaskForm;
    static constexpr settings::Place<T> MaskKind{
        [](const T& f) -> settings::Value { return static_cast<std::int32_t>(f.KindShown()); },
        [](T& f, const settings::Value& v) { f.SetKind(static_cast<engine::MaskKind>(settings::Number(v))); }};
    static constexpr settings::Place<T> IntervalMax{
        [](const T& f) -> settings::Value { return f.IntervalMaxShown(); },
        [](T& f, const settings::Value& v) { f.SetIntervalMax(settings::Number(v)); }};
};

namespace {
using settings::ValueId;
using ui::Beside;
using ui::Bounds;
using ui::kRest;
using ui::Text;
using ui::UiFont;

// The window's design: its width and the margin round the groups and the buttons.
constexpr int kClientWidth = 400;
constexpr int kMargin = 8;
// A bound first turned on offers twice the default interval.
constexpr int kFirstIntervalMax = 2000;

using T = TMaskForm;

const settings::Binding<T> kBound[] = {
    {ValueId::MaskKind, MaskPlaces::MaskKind},
    {ValueId::MaskPath, settings::InEdit<&T::MaskPathEdit>()},
    {ValueId::MaskLong, settings::InNumberBox<&T::MaskDurationEdit>()},
    {ValueId::MaskBefore, settings::InCheckBox<&T::MaskBeforeCheck>()},
    {ValueId::IntervalMax, MaskPlaces::IntervalMax},
};
}  // namespace

TMaskForm::TMaskForm()
    : TBoundForm(ui::FormDesign{.name = L"TMaskForm",
                                .caption = std::wstring(Text(TextId::MaskCaption)),
                                .clientSize = true,
                                .border = ui::BorderKind::Single},
                 settings::Group::Mask, kBound) {}

void TMaskForm::BuildControls() {
    // Creation order is the keyboard order; the frames come last so they lie beneath. Alt
    // letters as in the options window: one per window, never a caption's first letter nor a
    // capital; each label's goes to the box made right after it. OK and Cancel are Enter and Esc.
    const ui::FontDesc font = UiFont(13);
    const ui::FontDesc groupFont = UiFont(13, ui::clBlue, ui::fsBold);
    ui::Column page({kMargin, kMargin, kClientWidth - 2 * kMargin});
    ui::Column mask = page.Group();
    NoMaskRB.Create(mask.Row(17), Text(TextId::MaskNone), font, {.startsGroup = true});
    FromFrameRB.Create(mask.Row(17), Text(TextId::MaskFromFrame), font, {});
    PictureRB.Create(mask.Row(17), Text(TextId::MaskPicture), font, {});
    // The file's row, indented under its choice; the button takes no focus.
    auto [indent, path, choose] = mask.Cells<3>(22, {10, kRest, 23});
    MaskPathEdit.Create(Beside(path, 21), L"", UiFont(11), {.readOnly = true, .path = true});
    SelectMaskButton.Create(choose, IDB_GLYPH_OPEN);
    const settings::Range hold = settings::RangeOf(ValueId::MaskLong);
    auto [durationLabel, duration, durationUnit] = mask.Cells<3>(22, {190, 60, kRest});
    MaskDurationLabel.Create(Beside(durationLabel), Text(TextId::MaskDurationLabel), font, {.accessKey = true});
    MaskDurationEdit.Create(duration, font, hold.least, hold.most,
                            std::get<std::int32_t>(settings::LineOf(ValueId::MaskLong).initial));
    MaskDurationUnitLabel.Create(Beside(durationUnit), Text(TextId::MaskMilliseconds), font);
    MaskOnScreenLabel.Create(mask.Row(16), L"", font);
    MaskBeforeCheck.Create(mask.Row(17), Text(TextId::MaskBefore), font, {});
    const Bounds maskBox = page.Close(mask);

    // The bound takes the main window's interval's range.
    ui::Column interval = page.Group();
    const settings::Range bound = settings::RangeOf(ValueId::Interval);
    auto [varies, boundBox, boundUnit] = interval.Cells<3>(22, {190, 60, kRest});
    IntervalVariesCheck.Create(Beside(varies, 17), Text(TextId::IntervalVaries), font, {});
    IntervalMaxEdit.Create(boundBox, font, bound.least, bound.most, kFirstIntervalMax);
    IntervalMaxUnitLabel.Create(Beside(boundUnit), Text(TextId::MaskMilliseconds), font);
    IntervalLineLabel.Create(interval.Row(32), L"", font);
    const Bounds intervalBox = page.Close(interval);

    auto [rest, ok, cancel] = page.Cells<3>(26, {kRest, 80, 80});
    OkButton.Create(ok, Text(TextId::Ok), font, {.isDefault = true});  // Enter confirms
    CancelButton.Create(cancel, Text(TextId::Cancel), font);
    MaskGroupBox.Create(maskBox, Text(TextId::MaskGroup), groupFont);
    IntervalGroupBox.Create(intervalBox, Text(TextId::IntervalGroup), groupFont);
    SetClientSize({kClientWidth, page.Bottom() + kMargin});

    OpenDialog.Filter = engine::PictureFilter(Text(TextId::MainPictureFilter));  // the kinds the picture frame reads
    OpenDialog.Filter += L'|';
    OpenDialog.Filter += Text(TextId::AllFilesFilter);
    OpenDialog.HideReadOnly = true;

    for (ui::CheckButton* choice : {static_cast<ui::CheckButton*>(&NoMaskRB), static_cast<ui::CheckButton*>(&FromFrameRB),
                                    static_cast<ui::CheckButton*>(&PictureRB),
                                    static_cast<ui::CheckButton*>(&IntervalVariesCheck)})
        choice->OnClick = [this] { ShowState(); };
    MaskDurationEdit.OnChange = [this] { ShowState(); };
    IntervalMaxEdit.OnChange = [this] { ShowState(); };
    SelectMaskButton.OnClick = [this] { SelectMaskButtonClick(); };
    OkButton.OnClick = [this] { OkButtonClick(); };
    CancelButton.OnClick = [this] { CancelButtonClick(); };
    const std::pair<ui::Control*, TextId> tips[] = {
        {&FromFrameRB, TextId::TipMaskFromFrame},        {&PictureRB, TextId::TipMaskPicture},
        {&SelectMaskButton, TextId::TipSelectMaskButton}, {&MaskBeforeCheck, TextId::TipMaskBefore},
        {&IntervalVariesCheck, TextId::TipIntervalVaries}, {&IntervalMaxEdit, TextId::TipIntervalVaries},
    };
    for (const auto& [control, tip] : tips) control->SetTip(Text(tip));
    built_ = true;
}

engine::MaskKind TMaskForm::KindShown() const {
    if (FromFrameRB.Checked()) return engine::MaskKind::FromFrame;
    if (PictureRB.Checked()) return engine::MaskKind::Picture;
    return engine::MaskKind::None;
}

void TMaskForm::SetKind(engine::MaskKind kind) {
    NoMaskRB.SetChecked(kind == engine::MaskKind::None);
    FromFrameRB.SetChecked(kind == engine::MaskKind::FromFrame);
    PictureRB.SetChecked(kind == engine::MaskKind::Picture);
    ShowState();
}

int TMaskForm::IntervalMaxShown() const {
    return IntervalVariesCheck.Checked() ? IntervalMaxEdit.Value() : 0;
}

void TMaskForm::SetIntervalMax(int bound) {
    // Off keeps the box's number, for the next time it is turned on.
    IntervalVariesCheck.SetChecked(bound != 0);
    if (bound != 0) IntervalMaxEdit.SetValue(bound);
    ShowState();
}

void TMaskForm::ShowDisplay(bool composed, double refreshHz) {
    composed_ = composed;
    refreshHz_ = refreshHz;
    ShowState();
}

void TMaskForm::ShowMainInterval(int intervalMs) {
    mainIntervalMs_ = intervalMs;
    ShowState();
}

void TMaskForm::ShowState() {
    if (!built_) return;  // told by the main window before this one is made: shown once it is
    const bool masked = !NoMaskRB.Checked();
    const bool picture = PictureRB.Checked();
    MaskPathEdit.SetEnabled(picture);
    SelectMaskButton.SetEnabled(picture);
    MaskDurationEdit.SetEnabled(masked);
    MaskBeforeCheck.SetEnabled(masked);
    IntervalMaxEdit.SetEnabled(IntervalVariesCheck.Checked());
    const resources::Language language = ui::Application::Instance().Language();
    // A number still being typed is told as the frames would take it.
    const int duration =
        ui::spin::Clamp(MaskDurationEdit.Value(), MaskDurationEdit.MinValue(), MaskDurationEdit.MaxValue());
    MaskOnScreenLabel.SetText(masked ? dialogs::MaskDurationLine(duration, composed_, refreshHz_, language)
                                     : std::wstring());
    IntervalLineLabel.SetText(dialogs::IntervalLine(mainIntervalMs_, IntervalMaxShown(), language));
}

bool TMaskForm::Execute() {
    before_ = Values();
    accepted_ = false;
    executing_ = true;
    try {
        ShowModal();
    } catch (...) {
        executing_ = false;
        throw;
    }
    if (accepted_) PullValues();
    else PutValues(before_);
    executing_ = false;
    return accepted_;
}

void TMaskForm::OkButtonClick() {
    if (PictureRB.Checked() && MaskPathEdit.Text().empty())
        throw ui::Error(std::wstring(Text(TextId::MaskNoPictureChosen)));
    // The boxes show the numbers that count: a typed one goes into its range.
    MaskDurationEdit.SetValue(MaskDurationEdit.Value());
    IntervalMaxEdit.SetValue(IntervalMaxEdit.Value());
    accepted_ = true;
    Close();
}

void TMaskForm::CancelButtonClick() {
    accepted_ = false;
    Close();
}

void TMaskForm::SelectMaskButtonClick() {
    const std::wstring current = MaskPathEdit.Text();
    OpenDialog.StartAt(current, engine::FolderExists(ui::OpenDialog::FolderOf(current)));
    if (OpenDialog.Execute(Handle())) {
        MaskPathEdit.SetText(OpenDialog.FileName);
        SetKind(engine::MaskKind::Picture);
    }
}

void TMaskForm::EnterPressed() {
    if (CancelButton.Focused()) CancelButtonClick();  // Enter on the focused Cancel button means that button
    else OkButtonClick();
}
