// Flashing on and off and the frame tick. Everything that lives only while flashing is on (the
// screen surface, the saved pixels, the frame picture, the text file, the folder cycle, the frame
// windows, the hold's timer) is one Session: Stop, and every failure of a Start, drop it, and its
// owners give everything back. The Flasher reads its options from its host: one value at Start,
// another at every tick.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Overlay.h"
#include "../core/ui/SystemCalls.h"
#include "FlashOptions.h"
#include "FolderCycle.h"
#include "FrameClock.h"
#include "../core/engine/DisplayTraits.h"
#include "../core/engine/FlashLimit.h"
#include "FlashCheck.h"
#include "../core/engine/FrameGeometry.h"
#include "PictureAhead.h"
#include "FrameDrawing.h"
#include "PictureLoad.h"
#include "../core/engine/RandomInterval.h"
#include "../core/engine/RandomOrder.h"
#include "../core/engine/RandomPlace.h"
#include "../core/resources/Texts.h"
#include "Surfaces.h"
#include "TextFile.h"
#include "TimingLog.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// What the Flasher asks of the system beyond its drawing (see core/ui/SystemCalls.h): the
// monitors, what the display and the timers can do, the compositor and the clock a frame's hold
// counts on, and the hold's wait itself. Tests give another screen, a fake compositor with its
// own clock, or a hold that looks at the screen while the frame is up.
class FlasherCalls {
public:
    virtual ~FlasherCalls() = default;
    // The monitors as the system reports them now: every one, or only the primary.
    virtual std::vector<Monitor> Monitors(bool everyMonitor) = 0;
    // What the display and the timers can do, found out at each Start.
    virtual DisplayReport Display() = 0;
    // Whether the desktop is composed, and its presents.
    virtual Compositor& Composition() = 0;
    // The clock a session's frames are timed on: `timer`, the session's own, or one the
    // compositor keeps.
    virtual FrameClock& Clock(HoldTimer& timer) = 0;
    // A frame of `ms` is up: returns at `until` on `clock`, when it is taken away.
    virtual void Hold(FrameClock& clock, std::int64_t until, int ms) = 0;
    static FlasherCalls& System();
};
class SystemFlasherCalls : public FlasherCalls {
public:
    std::vector<Monitor> Monitors(bool everyMonitor) override;
    DisplayReport Display() override;
    Compositor& Composition() override { return dwm_; }
    FrameClock& Clock(HoldTimer& timer) override { return timer; }
    void Hold(FrameClock& clock, std::int64_t until, int) override { clock.WaitUntil(until); }

private:
    DwmCompositor dwm_;
};

class Flasher {
public:
    explicit Flasher(FlashHost& host);  // follows the calls in force
    Flasher(FlashHost& host, FlasherCalls& calls);
    Flasher(const Flasher&) = delete;
    Flasher& operator=(const Flasher&) = delete;
    ~Flasher();

    bool Running() const { return session_ != nullptr; }
    // Flashing off -> on. A failure part-way gives back everything it had made and is rethrown.
    void Start();
    // Flashing on -> off; always completes.
    void Stop();
    // One frame now, while flashing is off: made as Start and the first tick would make it (every
    // option, the text file's first line, the folder's first picture), drawn, held and taken
    // away; then everything goes again and flashing stays off. Nothing while flashing is on.
    // A failure of what Start would make is thrown; one of the frame is shown as a tick shows it.
    void Try();
    // The timer's event: one frame (prepare, save what it covers, draw, hold, restore) on the
    // interval's schedule, or with `draw` false none, and the timer set for the next slot. A
    // fault of the frame is told after it, once a Start for each failing source.
    void Tick(bool draw = true);
    // A tick's frame is being made or held (no message loop runs then).
    bool InFrame() const { return inFrame_; }
    // The compositor frames are held by, for what the options window tells of a frame's time.
    Compositor& Composition() { return calls_->Composition(); }
    // The display's monitors, their sizes or densities changed: they are read again at the next
    // frame (until then every tick takes them as they were).
    void DisplayChanged() { monitorCache_.Forget(); }
    // The timing log's file, opened at the next Start; empty for none.
    void SetTimingLog(std::wstring path) {
        log_.reset();
        logPath_ = std::move(path);
    }

    // What a Start made, for the tests.
    bool TextFromFile() const { return session_ && session_->textFromFile; }
    bool TextFileOpen() const { return session_ && session_->textFile.IsOpen(); }
    const Picture* FramePicture() const;
    HDC ScreenDC() const;
    // The screen rectangles the last tick covered, one per monitor that had a frame.
    const std::vector<Rect>& FrameRects() const { return lastRects_; }
    // How many saved copies this Start has made: one at Start, another only when a frame
    // outgrows the copy it has.
    int SavedCopiesMade() const { return session_ ? session_->savedMade : 0; }
    // The frame windows of the window method (none with the screen copy).
    std::vector<HWND> FrameWindows() const;
    // The random order's generators and the random place's; tests seed them for an exact order.
    void SeedRandomOrder(std::uint32_t seed);
    // A folder picture being decoded ahead, or one ready, for the tests.
    bool DecodingAhead() const { return session_ && session_->ahead.Holding(); }
    bool PictureReadyAhead() const { return session_ && session_->ahead.Ready(); }

private:
    // What lives from Start to Stop; dropping it gives back everything a Start or a tick made
    // (the frame windows, the saved pixels, the files, the timer resolution, then the screen's
    // device context).
    struct Session {
        explicit Session(const DisplayTraits& found) : display(found), timer(found.waitByDelay) {}
        ScreenSurface canvas;
        Picture framePicture;
        int baseDpi = 96;  // the font's pixel sizes are chosen at this density
        // What the display and the timers can do, found at Start.
        DisplayTraits display;
        // The hold's timer; the timer resolution it may raise is given back with it.
        HoldTimer timer;
        // The frames' slots, begun at Start, and when the timer was last asked to come.
        IntervalSchedule schedule;
        std::int64_t askedAt = 0;
        // The text file, when one was chosen and found at Start: its lines replace the frame text.
        // Closed while it cannot be read, and opened again at each frame until it can.
        TextFile textFile;
        std::wstring textFilePath;
        bool textFromFile = false;
        // The single picture, named at Start and loaded when a frame first shows it (none
        // chosen: the white picture).
        std::wstring picturePath;
        enum class Single { Waiting, Loaded, Failed } single = Single::Waiting;
        bool folderShown = false;  // framePicture holds a picture of the folder
        bool stopNow = false;      // nothing of the folder can be shown: flashing stops after the tick
        FolderCycle folder;
        // In random order (chosen at Start) the text file's lines and the folder's pictures are
        // read at Start and dealt from these; empty lists mean the order of the file and folder.
        std::vector<std::wstring> randomLines;
        std::vector<FolderCycle::Pick> randomPictures;
        // One saved copy and one frame window per monitor that has a frame, made as needed.
        std::vector<std::unique_ptr<SavedPixels>> saved;
        std::vector<std::unique_ptr<ui::OverlayWindow>> windows;
        int savedMade = 0;
        // In random order, the picture dealt for the next folder frame, dealt early so that it
        // can be decoded ahead.
        std::optional<std::size_t> nextRandom;
        // The flash rule's rows of samples, made when a frame first needs them.
        std::unique_ptr<FlashSampler> flashSamples;
        // The masks: the user's mask picture, decoded once for the path it was read from (a
        // path that fails is told once and frames go on without a mask); a frame picture's own
        // blocks shuffled; and, by method, what each monitor shows of the frame and of the mask
        // (the screen copy's pictures of them over the saved pixels; for the frame windows, a
        // second set holding the other picture, which each turn shows in the set shown first).
        std::wstring maskPath;
        enum class MaskPicture { Waiting, Loaded, Failed } maskPicture = MaskPicture::Waiting;
        Picture maskPictureFile;
        Picture scrambled;
        std::vector<std::unique_ptr<OffscreenPicture>> frameShown, maskShown;
        std::vector<std::unique_ptr<ui::OverlayWindow>> maskWindows;
        // The varying interval's length for the slot after the last frame, in counter ticks.
        std::int64_t nextInterval = 0;
        // Last, so the first to go: its worker is cancelled and waited for before the rest.
        PictureAhead ahead;
    };
    // A text frame: its text, its font, where the text starts, its cell box and its colours.
    struct TextLook {
        std::wstring text;
        LOGFONTW font{};
        int x = 0, y = 0;
        Rect box;
        COLORREF color = 0, back = 0;
        bool opaque = false;
    };
    // One monitor's frame, worked out before anything is drawn: a text or a picture.
    struct Frame {
        Rect rect;  // the screen pixels it covers, within its monitor
        std::variant<TextLook, PictureRect> look;
        bool smooth = true;  // a picture's scaling
        ViewField field;     // its monitor's 10-degree field
        const Picture* picture = nullptr;  // what a picture look draws; none: the frame picture
    };
    // What a tick shows after it has drawn the first picture, one stage at a time: each is held
    // `ms`, then `next` replaces it on the screen in one change (by the next stage's picture, or
    // by the screen put back) and says when that change was known to be on the screen (0: once
    // it returned).
    struct Stage {
        int ms = 0;
        std::function<std::int64_t(bool composed)> next;
    };

    // What a Start makes, before it runs; a failure gives back everything made so far.
    std::unique_ptr<Session> MakeSession(const StartOptions& start, const FrameOptions& first);
    FrameClock& TheClock() { return calls_->Clock(session_->timer); }
    // The monitors a frame is drawn on (every one, or only the primary): as last read, until
    // the display changes or flashing starts again.
    const std::vector<Monitor>& Monitors(bool everyMonitor);
    void OneFrame(const FrameOptions& options);
    // The frame is on the screen (known to be there at `drawn`): holds it for the duration
    // asked, takes it away with `remove` (which says when that was known to be on the screen, as
    // a stage's `next` does) and writes the log's line.
    void HoldFrame(const FrameOptions& options, int monitors, std::int64_t drawn,
                   const std::function<std::int64_t(bool composed)>& remove);
    // The same for a frame with its masks: `stages` in the order they are seen, the frame's one
    // at `frameStage`; the log's line has the masks' times too.
    void HoldStages(const FrameOptions& options, int monitors, std::int64_t drawn, const std::vector<Stage>& stages,
                    std::size_t frameStage);
    // Each monitor's mask for the frames (none without a mask, or while the mask picture cannot
    // be read): the frame's place, drawn with other letters, the frame picture's blocks moved,
    // or the user's picture over it.
    std::vector<Frame> PrepareMasks(const FrameOptions& options, const std::vector<Frame>& frames);
    // The mask picture of the options, decoded on first use of its path; false when it cannot be
    // (told once).
    bool MaskPictureReady(const FrameOptions& options);
    void ShowMaskedOnScreen(const FrameOptions& options, const std::vector<Frame>& frames,
                            const std::vector<Frame>& masks);
    void ShowMaskedInWindows(const FrameOptions& options, const std::vector<Frame>& frames,
                             const std::vector<Frame>& masks);
    // Draws frame f into a frame window's picture as it is to be seen over the screen there.
    HDC PaintWindow(ui::OverlayWindow& window, const FrameOptions& options, const Frame& f);
    // The flashes the screen's changes make, as pairs of opposing changes: `states` are the
    // surfaces each change goes between, in order, each with the frame's top left at its offset.
    struct Seen {
        HDC dc;
        int x, y;
    };
    int FlashesOf(const FrameOptions& options, const Frame& f, const std::vector<Seen>& states);
    // The next interval for the schedule: the options' fixed one, or one drawn between its bounds.
    std::int64_t NextInterval(const FrameOptions& options, std::int64_t perMs);
    void OpenTimingLog();
    void LogFailed(std::exception_ptr error);
    std::vector<Frame> PrepareTextFrames(const FrameOptions& options, const std::vector<Monitor>& monitors);
    std::vector<Frame> PreparePictureFrames(const FrameOptions& options, const std::vector<Monitor>& monitors);
    // The text file's next line; the typed text while the file cannot be read.
    std::wstring NextFileLine(const std::wstring& typed);
    // Start with picture frames: the folder told when it holds no picture, the single picture
    // loaded when the first frame shows it. A single picture that cannot be loaded ends Start.
    void PicturesAtStart(Session& s, const FrameOptions& first, const PictureDrawing& drawing);
    // The single picture in framePicture, loaded on its first use; false when it cannot be (the
    // frame is skipped). At Start its failure is thrown; later it is told once.
    bool SinglePicture(Session& s, const PictureDrawing& drawing, bool atStart);
    // The folder's next picture that loads, in framePicture; false when the folder gives none
    // now. Pictures that fail are passed over in the same frame and told once each.
    bool FolderPicture(const FrameOptions& options, const PictureDrawing& drawing);
    void TickFrames(bool draw);
    // The folder's next picture handed to the worker, as the options now draw it; with folder
    // mode off the worker is stopped.
    void DecodeNextAhead(const FrameOptions& options);
    // The picture of a folder frame, decoded ahead or now; the wait goes to the frame's log line.
    Picture TakePicture(const FolderCycle::Pick& pick, const PictureDrawing& drawing);
    // Draws a frame on dc, whose (x, y) is the screen's (x - dx, y - dy); `beneath` holds what
    // lies under it, for a transparent picture.
    void DrawFrame(HDC dc, const Frame& frame, int dx, int dy, const Beneath& beneath = {});
    // The same at the frames' opacity: below 100 % mixed with what `beneath` holds.
    void DrawFrameSeen(HDC dc, const Frame& frame, int dx, int dy, const Beneath& beneath, int opacity);
    void ShowOnScreen(const FrameOptions& options, const std::vector<Frame>& frames);
    // Whether frame f is a flash: `beneath` shows what the screen does without it, `seen` what it
    // will with it, each with the frame's top left at the offsets given; with no `seen`, the
    // frame's sampled rows are drawn here over those read from beneath.
    bool FrameFlashes(const FrameOptions& options, const Frame& f, HDC beneath, int bx, int by, HDC seen = nullptr,
                      int sx = 0, int sy = 0);
    // A flash waits until it is no more than the third to start in any second; true when it
    // waited (the wait goes to the frame's log line).
    bool HoldBackFlash(int count = 1);
    // A flash is up since `drawn` (`count` of them, for a frame with masks): it counts towards the
    // rule, and a flash held back moves the schedule on from when it started.
    void CountFlash(std::int64_t drawn, bool heldBack, std::int64_t start, int count = 1);
    void ShowInWindows(const FrameOptions& options, const std::vector<Frame>& frames);
    // What the screen shows at `at` before the frame windows come, where their changes are
    // looked for (CLR_INVALID where they are not: no point, or a display that is waited on).
    COLORREF LookBeneath(const std::optional<POINT>& at);
    // When a change of the frame windows reached the screen: on a display that queues drawing,
    // the first look at `look`'s point that saw it, or where it does not show there, once the
    // display's waits for `change` are over; elsewhere now.
    std::int64_t WindowsChanged(const std::optional<POINT>& at, const ScreenLook& look, DisplayChange change);
    // A point of the first frame that covers any of the screen, for the display waits; none when
    // no frame does.
    static std::optional<POINT> FirstCovered(const std::vector<Rect>& rects);
    // A fault is told once a Start for its source (a file's or folder's path, or the message
    // itself), after the tick or the Start that met it.
    void Tell(const std::wstring& source, std::wstring message);
    void ReportTickError(std::exception_ptr error);
    // Shows what is to be told, one box at a time, never while a box is open: the box's own
    // message loop runs the next ticks, whose faults wait for it to close.
    void TellUntold();

    // The system's monitors as last read, each choice on its first use, until the display changes.
    class MonitorCache {
    public:
        const std::vector<Monitor>& Get(FlasherCalls& calls, bool everyMonitor);
        void Forget() { known_[0] = known_[1] = false; }

    private:
        std::vector<Monitor> lists_[2];
        bool known_[2] = {false, false};
    };

    FlashHost& host_;
    ui::SystemCalls<FlasherCalls> calls_;
    MonitorCache monitorCache_;
    // The random order's generators outlive a session: each Start deals a new order from them.
    RandomOrder lineOrder_;
    RandomOrder pictureOrder_;
    RandomPlace places_{RandomOrder::FreshSeed()};
    // The varying interval's lengths and the masks' patterns, seeded with the order.
    RandomInterval intervals_{RandomOrder::FreshSeed()};
    std::mt19937 patterns_{RandomOrder::FreshSeed()};
    std::unique_ptr<Session> session_;
    std::vector<Rect> lastRects_;
    std::vector<int> ends_;  // the partial extents of the line being drawn, reused
    std::set<std::wstring> told_;     // the sources told since Start
    std::deque<std::wstring> untold_;  // messages waiting for the box
    bool telling_ = false;
    bool inFrame_ = false;
    RecentSamples timerLate_;    // how late the timer came for its slots
    RecentSamples removal_[2];   // how long taking a frame away takes, by method
    RecentSamples switching_[2];  // how long turning a frame into its mask takes, by method
    long long frameNumber_ = 0;  // frames held in this run of the program
    double pictureWaitMs_ = -1;  // how long this frame waited for its picture; < 0 for not at all
    double flashWaitMs_ = -1;    // how long this frame was held back as a flash; < 0 for not at all
    // The flashes' starts outlive a session: a Stop and a Start do not let a fourth through.
    FlashRhythm flashes_{0};
    std::int64_t flashClockFrequency_ = 0;
    std::wstring logPath_;
    std::unique_ptr<TimingLog> log_;
};

// The monitors as the system reports them: with everyMonitor false, only the primary one, at
// the size GetSystemMetrics gives now.
std::vector<Monitor> SystemMonitors(bool everyMonitor);

// What the display and the system's timers can do, found out now: what the system reports of
// its compositor, and a few waits of half a millisecond on each way the hold may wait (a few
// milliseconds in all where the timer is late, a fraction of one where it is not).
DisplayReport SystemDisplayReport(Compositor& compositor);

// A message about a file: the failure's words, the file's name and folder, then what to do (the
// text `message`, which may name a window or a box by its caption).
std::wstring AboutFile(resources::TextId message, const std::wstring& words, const std::wstring& path,
                       std::wstring_view caption = {});

// The picture Start begins with: white, in the screen's pixel format.
Picture WhitePicture(HDC screen, int width, int height);

}  // namespace engine
