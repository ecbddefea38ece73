#include "MaskForm.h"

#include "../core/dialogs/MaskRules.h"
#include "../core/dialogs/OptionRules.h"
#include "../core/ui/SpinRules.h"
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
using ui::Bounds;
using ui::Text;
using ui::UiFont;
using ui::Within;

constexpr Bounds kMaskGroupBox{8, 5, 384, 196};
constexpr Bounds kIntervalGroupBox{8, 207, 384, 90};
// A bound first turned on offers twice the default interval.
constexpr int kFirstIntervalMax = 2000;

using settings::Kind;
using T = TMaskForm;

// Every value of the window once, in the order it is stored: a kind that is none of the three is
// no mask; the duration is brought into its range, as the duration box brings a number; an
// on/off number into 0..1; the interval's bound is 0 (fixed) or brought into 300..9999.
const settings::StoredValue<T> kStored[] = {
    {L"MaskKind", Kind::Integer, 0, MaskPlaces::MaskKind, dialogs::StoredMaskKind},
    {L"MaskPath", Kind::Text, L"", settings::InEdit<&T::MaskPathEdit>()},
    {L"MaskLong", Kind::Integer, dialogs::kDefaultMaskMs, settings::InNumberBox<&T::MaskDurationEdit>(),
     dialogs::StoredMaskMs},
    {L"MaskBefore", Kind::Integer, 0, settings::InCheckBox<&T::MaskBeforeCheck>(), dialogs::ClampSwitch},
    {L"IntervalMax", Kind::Integer, 0, MaskPlaces::IntervalMax, dialogs::StoredIntervalMax},
};
}  // namespace

settings::StoredList<TMaskForm> TMaskForm::Stored() { return kStored; }

TMaskForm::TMaskForm()
    : TStoredForm(ui::FormDesign{.name = L"TMaskForm",
                                 .caption = std::wstring(Text(TextId::MaskCaption)),
                                 .width = 400,
                                 .height = 340,
                                 .clientSize = true,
                                 .border = ui::BorderKind::Single}) {}

void TMaskForm::BuildControls() {
    // Creation order is the keyboard order; the frames come last so they lie beneath. Alt
    // letters as in the options window: one per window, never a caption's first letter nor a
    // capital; each label's goes to the box made right after it. OK and Cancel are Enter and Esc.
    const ui::FontDesc font = UiFont(13);
    const ui::FontDesc groupFont = UiFont(13, ui::clBlue, ui::fsBold);
    NoMaskRB.Create(Within(kMaskGroupBox, {10, 22, 364, 17}), Text(TextId::MaskNone), font, {.startsGroup = true});
    FromFrameRB.Create(Within(kMaskGroupBox, {10, 45, 364, 17}), Text(TextId::MaskFromFrame), font, {});
    PictureRB.Create(Within(kMaskGroupBox, {10, 68, 364, 17}), Text(TextId::MaskPicture), font, {});
    // The file's row, indented under its choice; the button takes no focus.
    MaskPathEdit.Create(Within(kMaskGroupBox, {28, 90, 318, 21}), L"", UiFont(11), {.readOnly = true, .path = true});
    SelectMaskButton.Create(Within(kMaskGroupBox, {351, 89, 23, 22}), IDB_GLYPH_OPEN);
    MaskDurationLabel.Create(Within(kMaskGroupBox, {10, 126, 190, 16}), Text(TextId::MaskDurationLabel), font,
                             {.accessKey = true});
    MaskDurationEdit.Create(Within(kMaskGroupBox, {205, 122, 60, 22}), font, dialogs::kLeastMaskMs,
                            dialogs::kLongestMaskMs, dialogs::kDefaultMaskMs);
    MaskDurationUnitLabel.Create(Within(kMaskGroupBox, {270, 126, 104, 16}), Text(TextId::MaskMilliseconds), font);
    MaskOnScreenLabel.Create(Within(kMaskGroupBox, {10, 150, 364, 16}), L"", font);
    MaskBeforeCheck.Create(Within(kMaskGroupBox, {10, 172, 364, 17}), Text(TextId::MaskBefore), font, {});
    IntervalVariesCheck.Create(Within(kIntervalGroupBox, {10, 26, 190, 17}), Text(TextId::IntervalVaries), font, {});
    IntervalMaxEdit.Create(Within(kIntervalGroupBox, {205, 22, 60, 22}), font, dialogs::kLeastIntervalMax,
                           dialogs::kGreatestIntervalMax, kFirstIntervalMax);
    IntervalMaxUnitLabel.Create(Within(kIntervalGroupBox, {270, 26, 104, 16}), Text(TextId::MaskMilliseconds), font);
    IntervalLineLabel.Create(Within(kIntervalGroupBox, {10, 52, 364, 32}), L"", font);
    OkButton.Create({224, 306, 80, 26}, Text(TextId::Ok), font, {.isDefault = true});  // Enter confirms
    CancelButton.Create({312, 306, 80, 26}, Text(TextId::Cancel), font);
    MaskGroupBox.Create(kMaskGroupBox, Text(TextId::MaskGroup), groupFont);
    IntervalGroupBox.Create(kIntervalGroupBox, Text(TextId::IntervalGroup), groupFont);

    OpenDialog.Filter = Text(TextId::MainPictureFilter);  // the kinds the picture frame reads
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

void TMaskForm::FormCreate() {
    settings::SetInitial(Stored(), *this);
    Confirm();
}

void TMaskForm::ReadSettings(settings::TRegistry& r) {
    try {
        settings::ReadValues(Stored(), *this, r);
    } catch (...) {
        Confirm();  // the values before the damaged one count, as the window shows them
        throw;
    }
    Confirm();
}

void TMaskForm::WriteSettings(settings::TRegistry& r) { settings::WriteValues(Stored(), *this, r); }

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

void TMaskForm::Confirm() {
    mask_ = {.kind = KindShown(),
             .picturePath = MaskPathEdit.Text(),
             .holdMs = dialogs::StoredMaskMs(MaskDurationEdit.Value()),
             .before = MaskBeforeCheck.Checked()};
    intervalMax_ = dialogs::StoredIntervalMax(IntervalMaxShown());
}

bool TMaskForm::Execute() {
    before_ = settings::ValuesOf(Stored(), *this);
    accepted_ = false;
    executing_ = true;
    try {
        ShowModal();
    } catch (...) {
        executing_ = false;
        throw;
    }
    if (!accepted_) settings::SetValues(Stored(), *this, before_);
    executing_ = false;
    return accepted_;
}

void TMaskForm::OkButtonClick() {
    if (PictureRB.Checked() && MaskPathEdit.Text().empty())
        throw ui::Error(std::wstring(Text(TextId::MaskNoPictureChosen)));
    // The boxes show the numbers that count: a typed one goes into its range.
    MaskDurationEdit.SetValue(MaskDurationEdit.Value());
    IntervalMaxEdit.SetValue(IntervalMaxEdit.Value());
    Confirm();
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

LRESULT TMaskForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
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
