// What the display and the system's timers can do, chosen once per Start from what the system
// reports and a few short waits measured then: which waits tell that a frame is on the screen,
// how the screen is copied, and how the hold waits.
#pragma once

namespace engine {

struct DisplayTraits {
    // The display may queue drawing until something waits on it: a drawing, a shown window's
    // picture and what a hidden window covered reach the screen only after a read of it back
    // (and the exposures that read lets in). So may any display that is not composed, whose
    // driver owns the screen; a composed one is waited on at its presents.
    bool queuesDrawing = false;
    // Screen copies go in bands of kScreenBandBytes: the driver of a display that is not
    // composed may read and write the screen through a buffer of each call's whole size.
    bool copiesInBands = false;
    // The hold waits by the thread's own delay: the system's waitable timer wakes about a
    // millisecond late, which the hold would spin away, while the delay wakes within a fraction.
    bool waitByDelay = false;
};

// What Start finds out.
struct DisplayReport {
    // The desktop is composed: drawings and windows are seen at the compositor's presents, which
    // the hold waits for itself.
    bool composed = false;
    // How late a short wait wakes, the median of a few: on the waitable timer, and by the
    // thread's own delay (below 0 when not measured, or the system has no such delay).
    double timerLateMs = 0;
    double delayLateMs = -1;
};

// Whether the thread's delay is worth measuring after the timer's: only a timer that wakes
// this late leaves the delay anything to win (a delay can cost a whole system tick to measure).
bool DelayWorthMeasuring(double timerLateMs);

DisplayTraits ChooseDisplayTraits(const DisplayReport& report);

// Rows of a screen copy's band on a display whose driver buffers each call whole: within this
// many bytes a copy costs no more than its pixels (the tick benchmark's cheapest bands, 16 KB to
// 1 MB; a whole 1920 x 1080 screen in one call took about 50 ms).
constexpr int kScreenBandBytes = 1024 * 1024;

}  // namespace engine
