// The picture frame: the single picture file loaded at Start, the folder taken one entry per
// frame, and the picture placed in its cell on each monitor, at its own size or fitted.
#include "../ui/Error.h"
#include "Flasher.h"

namespace engine {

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

std::vector<Flasher::Frame> Flasher::PreparePictureFrames(const FrameOptions& options,
                                                          const std::vector<Monitor>& monitors) {
    Session& s = *session_;
    const bool fit = options.fitToScreen;
    if (options.picturesFromFolder) {
        const PictureDrawing drawing{monitors, fit, s.baseDpi, options.smoothScaling};
        if (!s.randomPictures.empty()) {
            // Dealt before the load: an entry that fails is reported and the next frame moves on.
            const std::size_t dealt = s.nextRandom ? *s.nextRandom : pictureOrder_.Next();
            // Cleared before the load, which can throw; left set, it would deal the same entry
            // again.
            s.nextRandom.reset();
            s.framePicture = TakePicture(s.randomPictures[dealt], drawing);
        } else if (FolderExists(options.pictureFolder)) {
            // With no entry, the picture of the frame before stays and is placed again.
            if (auto pick = s.folder.Step(options.pictureFolder)) s.framePicture = TakePicture(*pick, drawing);
        }
    }
    const Picture& picture = s.framePicture;
    std::vector<Frame> frames;
    for (const Monitor& m : monitors) {
        // Placed by the full size, not the pixel size, which is smaller when a JPEG was decoded
        // reduced.
        const PixelSize size = PictureAtDensity(picture.width, picture.height, m, fit, s.baseDpi);
        PictureFramePlace place = PlacePictureFrame(size.width, size.height, m.area, fit, options.cell);
        if (options.pictureRandomPlace && place.where.draw) {
            // The count of frames so far is this monitor's index, as each pass adds exactly one.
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
