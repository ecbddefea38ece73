// The picture frame: the single picture file loaded at Start, the folder taken one entry per
// frame, and the picture placed in its cell on each monitor, at its own size or fitted.
#include "../core/engine/FaultText.h"
#include "../ui/Application.h"
#include "../ui/Error.h"
#include "Flasher.h"

#include <set>
#include <utility>

namespace engine {

using resources::TextId;

// A folder picture passes through three steps here: one call names the coming entry and asks for
// it to be decoded ahead, a later one takes that entry for its frame, and each monitor then gets a
// place for it. The session carries the state between them: the random index already dealt, the
// decoder and the picture of the frame. A blank white bitmap can also be made, with its full and
// pixel sizes equal.
Picture WhitePicture(HDC screen, int width, int height) {
    Picture picture;
    picture.bitmap.Reset(CreateCompatibleBitmap(screen, width, height));
    if (!picture.bitmap) throw ui::Error(SystemErrorText(GetLastError()));
    picture.width = picture.pixelWidth = width;
    picture.height = picture.pixelHeight = height;
    ui::MemoryDC dc(screen);
    if (!dc) throw ui::Error(resources::MessageId::OutOfSystemResources);
    ui::SelectObjectScope select(dc.Get(), picture.bitmap.Get());
    RECT all{0, 0, width, height};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return picture;
}

// Path, kind and drawing together form the job, so a picture decoded ahead for another drawing
// does not match and is decoded again while this call waits. A load's error passes through to the
// caller.
Picture Flasher::TakePicture(const FolderCycle::Pick& pick, const PictureDrawing& drawing) {
    FrameClock& clock = TheClock();
    const std::int64_t asked = clock.Now();
    bool waited = false;
    Picture picture = session_->ahead.Take({pick.path, pick.kind, drawing}, waited);
    // Ticks to milliseconds: 15,000 ticks at 10,000,000 a second give 1.5. Without a wait the
    // earlier figure stays.
    if (waited) pictureWaitMs_ = static_cast<double>(clock.Now() - asked) * 1000.0 / clock.Frequency();
    return picture;
}

void Flasher::DecodeNextAhead(const FrameOptions& options) {
    Session& s = *session_;
    if (!options.picturesFromFolder) {
        s.ahead.Cancel();
        return;
    }
    std::optional<FolderCycle::Pick> next;
    if (!s.randomPictures.empty()) {
        // The index is kept until a frame takes it, so repeated calls ask for the same picture and
        // use up no further deals.
        if (!s.nextRandom) s.nextRandom = pictureOrder_.Next();
        next = s.randomPictures[*s.nextRandom];
    } else if (FolderExists(options.pictureFolder)) {
        next = s.folder.NextPicture(options.pictureFolder);
    }
    if (!next) {
        s.ahead.Cancel();
        return;
    }
    const std::vector<Monitor> monitors = FrameMonitors(Monitors(options.everyMonitor), options.everyMonitor);
    s.ahead.Ask({next->path, next->kind, PictureDrawing{monitors, options.fitToScreen, s.baseDpi, options.smoothScaling}});
}

void Flasher::PicturesAtStart(Session& s, const FrameOptions& first, const PictureDrawing& drawing) {
    if (first.content != FrameContent::Picture) return;  // loaded when a frame first shows it
    if (first.picturesFromFolder && !first.pictureFolder.empty()) {
        const std::wstring& folder = first.pictureFolder;
        const std::wstring caption(ui::Text(TextId::PictSettingsCaption));
        const bool found = FolderExists(folder);
        if (found && FolderCycle().NextPicture(folder)) return;  // the folder's first picture is the first frame
        // With no single picture either, nothing but a blank white screen would flash.
        if (s.picturePath.empty())
            throw ui::Error(std::wstring(ui::Text(TextId::FaultFolderNothingToShow, {folder, caption})));
        Tell(L"folder:" + folder,
             found ? ui::Text(TextId::FaultFolderEmptySingle, {folder, SplitPath(s.picturePath).name, caption})
                   : ui::Text(TextId::FaultFolderMissing, {folder, caption}));
    }
    SinglePicture(s, drawing, true);
}

bool Flasher::SinglePicture(Session& s, const PictureDrawing& drawing, bool atStart) {
    if (s.single == Session::Single::Loaded) return true;
    if (s.single == Session::Single::Failed) return false;
    if (!s.picturePath.empty()) {  // none chosen: the white picture Start made
        try {
            s.framePicture = LoadPicture(s.picturePath, KindOfSingleFile(s.picturePath), &drawing);
        } catch (...) {
            const std::wstring words = ui::MessageOf(std::current_exception());
            if (atStart)
                throw ui::Error(AboutFile(TextId::FaultPictureAtStart, words, s.picturePath, ui::Text(TextId::MainTextRadio)));
            s.single = Session::Single::Failed;
            Tell(L"picture:" + s.picturePath, AboutFile(TextId::FaultPictureSkipped, words, s.picturePath));
            return false;
        }
    }
    s.single = Session::Single::Loaded;
    return true;
}

bool Flasher::FolderPicture(const FrameOptions& options, const PictureDrawing& drawing) {
    Session& s = *session_;
    const std::wstring& folder = options.pictureFolder;
    // The pictures that failed in this frame: each is told once, unless none of the folder loads.
    std::vector<std::pair<std::wstring, std::wstring>> failed;  // path, words
    auto load = [&](const FolderCycle::Pick& pick) {
        try {
            s.framePicture = TakePicture(pick, drawing);
            s.folderShown = true;
            return true;
        } catch (...) {
            failed.emplace_back(pick.path, ui::MessageOf(std::current_exception()));
            return false;
        }
    };
    bool shown = false;
    if (!s.randomPictures.empty()) {
        // Dealt before the load: one that fails is passed over for the next one dealt.
        std::set<std::size_t> tried;
        while (!shown && tried.size() < s.randomPictures.size()) {
            const std::size_t dealt = s.nextRandom ? *s.nextRandom : pictureOrder_.Next();
            s.nextRandom.reset();
            tried.insert(dealt);
            shown = load(s.randomPictures[dealt]);
        }
    } else if (!FolderExists(folder)) {
        // The folder step is skipped and the enumeration left as it is.
        if (!folder.empty())
            Tell(L"folder:" + folder, ui::Text(TextId::FaultFolderMissing, {folder, ui::Text(TextId::PictSettingsCaption)}));
        return false;
    } else {
        while (!shown) {
            const std::optional<FolderCycle::Pick> pick = s.folder.NextPick(folder);
            if (!pick) {
                if (failed.empty())
                    Tell(L"folder:" + folder, ui::Text(TextId::FaultFolderEmpty, {folder, ui::Text(TextId::PictSettingsCaption)}));
                break;
            }
            if (!failed.empty() && pick->path == failed.front().first) break;  // round the whole folder
            shown = load(*pick);
        }
    }
    if (!shown && !failed.empty()) {
        // Not one picture of the folder can be shown: one message, and flashing stops.
        s.stopNow = true;
        Tell(L"folder:" + folder,
             ui::Text(TextId::FaultFolderUnreadable, {folder, FaultWords(failed.back().second),
                                                       SplitPath(failed.back().first).name,
                                                       ui::Text(TextId::PictSettingsCaption)}));
        return false;
    }
    for (const auto& [path, words] : failed) Tell(L"picture:" + path, AboutFile(TextId::FaultFolderPicture, words, path));
    return shown;
}

std::vector<Flasher::Frame> Flasher::PreparePictureFrames(const FrameOptions& options,
                                                          const std::vector<Monitor>& monitors) {
    Session& s = *session_;
    const bool fit = options.fitToScreen;
    const PictureDrawing drawing{monitors, fit, s.baseDpi, options.smoothScaling};
    const bool fromFolder = options.picturesFromFolder && FolderPicture(options, drawing);
    if (s.stopNow) return {};
    // Without a picture of the folder the frame shows the last one it gave, else the single
    // picture; a single picture that cannot be loaded skips the frame.
    if (!fromFolder && !s.folderShown && !SinglePicture(s, drawing, false)) return {};
    const Picture& picture = s.framePicture;
    std::vector<Frame> frames;
    for (const Monitor& m : monitors) {
        const PixelSize size = PictureAtDensity(picture.width, picture.height, m, fit, s.baseDpi);
        PictureFramePlace place = PlacePictureFrame(size.width, size.height, m.area, fit, options.cell);
        if (options.pictureRandomPlace && place.where.draw) {
            const Point at = places_.Next(frames.size(), m.area, place.where.width, place.where.height,
                                          {place.where.left, place.where.top});
            place = MovePictureFrame(place, at.x, at.y, m.area);
        }
        // Scaled before anything reaches the screen: a picture that cannot be is no frame.
        PrepareDrawing(s.framePicture, place.where, options.smoothScaling);
        frames.push_back({picture.bitmap ? place.rect : Rect{}, place.where, options.smoothScaling});
    }
    return frames;
}

}  // namespace engine
