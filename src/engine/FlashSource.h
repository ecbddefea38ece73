// What the engine asks of the program's windows. Nothing is copied: each answer is asked for
// at the moment it is needed, so a change made while flashing counts from the next frame. The
// ones under "at Start" are asked once, when flashing is switched on.
#pragma once
#include "../ui/Graphics.h"
#include "PictureRules.h"

#include <string>

namespace engine {

// How a frame reaches the screen.
enum class FrameMethod {
    ScreenCopy = 0,  // drawn on the screen itself; the pixels beneath are saved and painted back
    Overlay = 1,     // shown in a window of its own over the screen; nothing is read or painted back
};

class FlashSource {
public:
    virtual ~FlashSource() = default;

    // At Start.
    virtual bool TextFileChosen() const = 0;
    virtual std::wstring TextFilePath() const = 0;
    virtual std::wstring PicturePath() const = 0;
    virtual FrameMethod Method() const = 0;
    virtual bool EveryMonitor() const = 0;
    // The text file's lines and the folder's pictures in random order, each once per round.
    virtual bool RandomOrder() const = 0;

    // At every frame.
    virtual bool TextFrameChosen() const = 0;
    virtual bool PictureFrameChosen() const = 0;
    virtual int HoldMilliseconds() const = 0;  // within 1 to 250
    virtual int IntervalMilliseconds() const = 0;  // within 300 to 9999
    virtual ui::FontDesc FrameFont() const = 0;
    virtual std::wstring FrameText() const = 0;
    virtual int HorizontalAlignment() const = 0;  // 0 left, 1 centred, 2 right, 3 screen width
    virtual int VerticalAlignment() const = 0;    // 0 top, 1 centred, 2 bottom
    virtual bool TextBackground() const = 0;
    virtual ui::Color BackgroundColor() const = 0;
    virtual bool PicturesFromFolder() const = 0;
    virtual std::wstring PictureFolder() const = 0;
    virtual bool FitPictureToScreen() const = 0;
    virtual FlatCells PictureCells() const = 0;

    // The timer behind the frames; switching it on may fail ("Not enough timers available").
    virtual void EnableTicks(bool on) = 0;
    // The timer's next event comes in `milliseconds` (the frames keep to their schedule).
    virtual void NextTickIn(int milliseconds) = 0;
    // Flashing went on or off.
    virtual void FlashingChanged(bool on) = 0;
};

}  // namespace engine
