// The picture frame: the single picture file loaded at Start, the folder taken one entry per
// frame, and the picture placed in its cell on each monitor, at its own size or fitted.
#include "../ui/Error.h"
#include "Flasher.h"

namespace engine {

Picture WhitePicture(HDC screen, int width, int height) {
    Picture picture;
    picture.bitmap.Reset(CreateCompatibleBitmap(screen, width, height));
    if (!picture.bitmap) throw ui::Error(SystemErrorText(GetLastError()));
    picture.width = width;
    picture.height = height;
    ui::MemoryDC dc(screen);
    if (!dc) throw ui::Error(L"Out of system resources");
    ui::SelectObjectScope select(dc.Get(), picture.bitmap.Get());
    RECT all{0, 0, width, height};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return picture;
}

std::vector<Flasher::Frame> Flasher::PreparePictureFrames(const FrameOptions& options,
                                                          const std::vector<Monitor>& monitors) {
    Session& s = *session_;
    if (options.picturesFromFolder) {
        if (!s.randomPictures.empty()) {
            // Dealt before the load: an entry that fails is reported and the next frame moves on.
            const FolderCycle::Pick& pick = s.randomPictures[pictureOrder_.Next()];
            s.framePicture = LoadPicture(pick.path, pick.kind);
        } else {
            PictureFolderStep(s.folder, options.pictureFolder, s.framePicture);
        }
    }
    const Picture& picture = s.framePicture;
    const bool fit = options.fitToScreen;
    std::vector<Frame> frames;
    for (const Monitor& m : monitors) {
        // A picture at its own size keeps its size in inches on a monitor of another density.
        const int dpi = m.dpi ? m.dpi : s.baseDpi;
        const int sw = fit ? picture.width : ScaleToDpi(picture.width, dpi, s.baseDpi);
        const int sh = fit ? picture.height : ScaleToDpi(picture.height, dpi, s.baseDpi);
        const PictureFramePlace place = PlacePictureFrame(sw, sh, m.area, fit, options.cell);
        // Scaled before anything reaches the screen: a picture that cannot be is no frame.
        PrepareDrawing(s.framePicture, place.where, options.smoothScaling);
        frames.push_back({picture.bitmap ? place.rect : Rect{}, place.where, options.smoothScaling});
    }
    return frames;
}

}  // namespace engine
