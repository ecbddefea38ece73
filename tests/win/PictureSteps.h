// The picture frame's two loads as the tests take them one at a time, made of the program's own
// parts: a folder step, and the single picture as Start preloads it.
#pragma once
#include "engine/FolderCycle.h"
#include "engine/Paths.h"
#include "engine/PictureLoad.h"
#include "core/engine/PictureKinds.h"

#include <string>

namespace testing_support {

// One folder step: only when the folder text names an existing folder; a picture entry is loaded
// into framePicture (which keeps what it held when the load fails).
inline void PictureFolderStep(engine::FolderCycle& cycle, const std::wstring& folder, engine::Picture& framePicture) {
    if (!engine::FolderExists(folder)) return;
    if (auto pick = cycle.Step(folder)) framePicture = engine::LoadPicture(pick->path, pick->kind);
}

// The single picture file: nothing unless path names an existing file. With a drawing, decoded
// at the size it is drawn.
inline void PreloadPictureFile(const std::wstring& path, engine::Picture& framePicture,
                               const engine::PictureDrawing* drawing = nullptr) {
    if (!engine::FileExists(path)) return;
    framePicture = engine::LoadPicture(path, engine::KindOfSingleFile(path), drawing);
}

}  // namespace testing_support
