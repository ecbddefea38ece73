// The picture frame's place in the engine. Until pictures can be loaded, FramePicture stays
// white and a picture frame shows it at the screen's top-left corner.
#include "Flashing.h"

namespace engine {

void PreloadPicture() {}

void DrawPictureFrame() {
    StretchBlt(ScreenCanvas->Handle(), 0, 0, FramePicture->Width(), FramePicture->Height(),
               FramePicture->Handle(), 0, 0, FramePicture->Width(), FramePicture->Height(), SRCCOPY);
}

}  // namespace engine
