// What the engine reads of the program's windows, as two values: the options taken once, when
// flashing is switched on, and those taken afresh at every frame, so a change made while
// flashing counts from the next frame. And what the engine tells the window in return.
#pragma once
#include "../ui/Graphics.h"
#include "../core/engine/PictureRules.h"
#include "../core/engine/TextPlacement.h"

#include <string>

namespace engine {

// How a frame reaches the screen.
enum class FrameMethod {
    ScreenCopy = 0,  // drawn on the screen itself; the pixels beneath are saved and painted back
    Overlay = 1,     // shown in a window of its own over the screen; nothing is read or painted back
};

enum class FrameContent { Text, Picture };

// What follows a frame over exactly its place, and comes before it too when asked, so that the
// frame is perceived without being read. The numbers are the stored "MaskKind" value's.
enum class MaskKind {
    None = 0,       // the frame alone
    FromFrame = 1,  // a pattern made from the frame: random letters for a text, its own blocks shuffled for a picture
    Picture = 2,    // a picture file of the user's, placed and sized as the frame
};

struct MaskOptions {
    MaskKind kind = MaskKind::None;
    std::wstring picturePath;  // the picture mask's file, decoded once
    int holdMs = 50;           // the mask's own duration, within 1 to 250
    bool before = false;       // the mask comes before the frame too, for the same duration
};

// Read at Start; a change while flashing counts at the next Start.
struct StartOptions {
    // The text file's lines in place of the text, when chosen and found.
    bool textFileChosen = false;
    std::wstring textFilePath;
    std::wstring picturePath;  // the single picture, loaded when first shown; empty for none
    // The text file's lines and the folder's pictures in random order, each once per round.
    bool randomOrder = false;
};

// Read at every frame. Start reads them too: the method, the folder and the interval it begins
// with.
struct FrameOptions {
    FrameContent content = FrameContent::Text;
    FrameMethod method = FrameMethod::ScreenCopy;
    bool everyMonitor = false;
    // Within the ranges of the stored duration and interval.
    int holdMs = 1;
    int intervalMs = 300;
    // The text frame.
    ui::FontDesc font;
    std::wstring text;
    HorizontalPlace horizontal = HorizontalPlace::Left;
    VerticalPlace vertical = VerticalPlace::Top;
    bool textRandomPlace = false;  // each frame anywhere it fits wholly, in place of the two above
    bool textBackground = false;
    ui::Color backgroundColor = 0;
    // The picture frame.
    bool picturesFromFolder = false;
    std::wstring pictureFolder;
    bool fitToScreen = false;
    PictureCell cell;
    bool pictureRandomPlace = false;  // each frame anywhere it fits wholly, in place of the cell
    // A picture drawn at another size than its own is scaled smoothly; otherwise each pixel is
    // the nearest one of the picture (the system's plain stretch copy).
    bool smoothScaling = true;
    // Either frame in percent, 10 to 100: below 100 what lies beneath shows through it.
    int opacity = 100;
    // No frame that flashes over a quarter of a 10-degree field comes as the fourth in a second.
    bool flashLimit = true;
    // The frame windows ask the system to be left out of screen captures and shares; the screen
    // copy draws on the screen itself, which no capture leaves out.
    bool keepOutOfCapture = true;
    MaskOptions mask;
    // 0: the interval is fixed; otherwise each interval is drawn uniformly between intervalMs
    // and this, within 300 to 9999 and never below intervalMs.
    int intervalMaxMs = 0;
};

// The window behind the engine.
class FlashHost {
public:
    virtual ~FlashHost() = default;

    // The options as the windows hold them now.
    virtual StartOptions StartOptionsNow() const = 0;
    virtual FrameOptions FrameOptionsNow() const = 0;

    // The timer behind the frames; switching it on may fail ("Not enough timers available").
    virtual void EnableTicks(bool on) = 0;
    // The timer's next event comes in `milliseconds` (the frames keep to their schedule).
    virtual void NextTickIn(int milliseconds) = 0;
    // Flashing went on or off.
    virtual void FlashingChanged(bool on) = 0;
};

}  // namespace engine
