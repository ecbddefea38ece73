// Flashing on and off and the frame tick: the engine half of the main window's module. The
// objects below exist only while flashing is on; Start creates them and Stop frees them.
#pragma once
#include "../ui/Handles.h"
#include "FolderCycle.h"
#include "PictureLoad.h"
#include "Surfaces.h"
#include "TextFile.h"
#include "TextPlacement.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

extern bool Running;
extern std::unique_ptr<ScreenSurface> ScreenCanvas;
extern std::unique_ptr<OffscreenPicture> SavedScreen;
extern std::unique_ptr<Picture> FramePicture;
extern bool TextFromFile;
extern TextFile FrameTextFile;
// The picture folder's enumeration, with its FolderSearchStatus.
extern FolderCycle FolderSearch;

// Flashing off -> on. A failure part-way gives back everything it had made and is rethrown.
void Start();
// Flashing on -> off; always completes.
void Stop();
// One frame: save, draw, hold, restore.
void FrameTick();
// A new main window: flashing is off, and nothing of an earlier window's flashing remains.
void ResetForNewMainWindow();

// The hold, in milliseconds, from the duration box, kept within 1 to 250.
int HoldMilliseconds();
// The blocking wait of the hold; tests look at the screen here.
extern std::function<void(int milliseconds)> Hold;

// The part of the screen the current tick saves, draws into and restores.
Rect CurrentFrameArea();

// Run by the tick; picture frames belong to the picture part of the engine.
void DrawTextFrame();
void PreloadPicture();
void DrawPictureFrame();
// The picture Start begins with: white, in the screen's pixel format.
Picture WhitePicture(HDC screen, int width, int height);

}  // namespace engine
