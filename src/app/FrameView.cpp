#include "FrameView.h"

#include "../core/dialogs/MaskRules.h"
#include "../core/dialogs/OptionRules.h"
#include "../core/resources/Languages.h"

#include <algorithm>

namespace app {

using resources::TextId;
using settings::ValueId;

namespace {
// The lists hold the places in their order; no pick counts as the left edge and the top.
engine::HorizontalPlace HorizontalOf(int index) {
    return index >= 0 && index <= 3 ? static_cast<engine::HorizontalPlace>(index) : engine::HorizontalPlace::Left;
}
engine::VerticalPlace VerticalOf(int index) {
    return index >= 0 && index <= 2 ? static_cast<engine::VerticalPlace>(index) : engine::VerticalPlace::Top;
}
// The marked cell, 1..9; none marked is the top left.
engine::PictureCell CellOf(int number) {
    dialogs::CellMarks marks{};
    if (number >= 1 && number <= 9) marks[static_cast<std::size_t>(number - 1)] = true;
    return dialogs::CellOfMarks(marks);
}
}  // namespace

engine::FrameContent ContentOf(const settings::StoredModel& values) {
    return values.On(ValueId::ConnectType) ? engine::FrameContent::Text : engine::FrameContent::Picture;
}

std::wstring PicturePathOf(const settings::StoredModel& values) {
    // The box's first words, in any language (a stored one may be of another), name no file.
    std::wstring path = values.TextOf(ValueId::PictPath);
    for (const resources::LanguageInfo& language : resources::kLanguages)
        if (path == resources::Text(TextId::MainPictPathNone, language.language)) path.clear();
    return path;
}

int HoldOf(const settings::StoredModel& values) {
    const settings::Range range = settings::RangeOf(ValueId::Long);
    return std::clamp(values.Number(ValueId::Long), range.least, range.most);
}

engine::MaskOptions MaskOf(const settings::StoredModel& values) {
    return {.kind = static_cast<engine::MaskKind>(values.Number(ValueId::MaskKind)),
            .picturePath = values.TextOf(ValueId::MaskPath),
            .holdMs = values.Number(ValueId::MaskLong),
            .before = values.On(ValueId::MaskBefore)};
}

engine::StartOptions StartOptionsOf(const settings::StoredModel& values) {
    return {.textFileChosen = values.On(ValueId::IsTextFile),
            .textFilePath = values.TextOf(ValueId::TextFileName),
            .picturePath = PicturePathOf(values),
            .randomOrder = values.On(ValueId::RandomOrder)};
}

engine::FrameOptions FrameOptionsOf(const settings::StoredModel& values, const MainWindowOwn& own) {
    return {.content = ContentOf(values),
            .method = values.On(ValueId::FrameMethod) ? engine::FrameMethod::Overlay : engine::FrameMethod::ScreenCopy,
            .everyMonitor = values.On(ValueId::AllMonitors),
            .holdMs = HoldOf(values),
            .intervalMs = own.intervalMs,
            .font = own.font,
            .text = values.TextOf(ValueId::Text),
            .horizontal = HorizontalOf(values.Number(ValueId::GTextAlign)),
            .vertical = VerticalOf(values.Number(ValueId::VTextAlign)),
            .textRandomPlace = values.On(ValueId::TextRandomPlace),
            .textBackground = values.On(ValueId::IsTextBackGround),
            .backgroundColor = static_cast<ui::Color>(values.Number(ValueId::TextBackColor)),
            .picturesFromFolder = values.On(ValueId::IsPictFolder),
            .pictureFolder = values.TextOf(ValueId::PictFolderPath),
            .fitToScreen = !values.On(ValueId::PictSize),
            .cell = CellOf(values.Number(ValueId::PictPos)),
            .pictureRandomPlace = values.On(ValueId::PictRandomPlace),
            .smoothScaling = values.On(ValueId::SmoothScaling),
            .opacity = values.Number(ValueId::Opacity),
            .flashLimit = values.On(ValueId::FlashLimit),
            .keepOutOfCapture = values.On(ValueId::KeepOutOfCapture),
            .mask = MaskOf(values),
            .intervalMaxMs = dialogs::IntervalMaxForFrames(own.intervalMs, values.Number(ValueId::IntervalMax))};
}

}  // namespace app
