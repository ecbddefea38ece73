// See-through frames and frames at a random place, read back from the real screen. A full-screen
// window of the test's stands beneath the frames and paints the fine pattern (and paints it again
// wherever a frame window uncovers it), so every pixel of a frame at 50 % is checked against the
// exact blend with what lies under it, by both frame methods; and frames at a random place land
// all over their monitor, always whole.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"
#include "core/engine/Pixels.h"

#include <set>

namespace {

using namespace testing_support;
using engine::FrameMethod;
using engine::Rect;

// Each colour `opacity` percent of the way from `under` to `frame`, rounded half up.
std::uint32_t Mix(std::uint32_t frame, std::uint32_t under, int opacity) {
    // Works on one 8-bit channel at a time. The added 50 makes the integer division round halves
    // up: a frame channel of 255 over 64 at 50 % is (12750 + 3200 + 50) / 100 = 160, where the
    // exact value is 159.5. At 100 % the result is the frame's own colour.
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int f = (frame >> shift) & 0xFF, u = (under >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>((f * opacity + u * (100 - opacity) + 50) / 100) << shift;
    }
    return out;
}

const char* MethodName(FrameMethod m) { return m == FrameMethod::ScreenCopy ? "screen copy" : "frame window"; }

// Each test compares two captures: `before`, the pattern alone, and `during`, taken while a frame
// is up. Frames are made by calling the timer's handler directly, so a test decides when each one
// appears.
class SeeThrough : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Program().main->IntervalEdit.SetValue(9999);  // ticks come from the test
        // The main window would otherwise cover part of the pattern and be in every capture.
        Program().main->Hide();
        known_ = std::make_unique<PatternBeneath>();
        Settle();
        // The hold is the moment the frame is on the screen, so the capture is made there,
        // whatever duration is passed in.
        flasherCalls_.hold = [this](int) { during = CaptureScreen(); };
        // Must come after Settle: the pattern window has to be painted, since every expected blend
        // is computed from this capture.
        before = CaptureScreen();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its path with a backslash, so the name follows directly. The process
        // id keeps two runs at once out of each other's folder.
        dir = std::wstring(temp) + L"vistrel-see-through-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test in the middle of its loop with the flasher running, so it
        // is stopped here before the options are put back and the pattern goes.
        if (Program().main->Flasher.Running()) Program().main->Flasher.Stop();
        Program().options->OpacityEdit.SetValue(100);
        Program().options->TextRandomPlaceCheck.SetChecked(false);
        Program().options->PictRandomPlaceCheck.SetChecked(false);
        UseMethod(FrameMethod::ScreenCopy);
        known_.reset();
        RemoveFolderWithFiles(dir);
        ProgramTest::TearDown();
    }
    static void Settle() {
        // Three rounds, because painting one window can bring messages for another; the sleeps
        // give the system time to deliver them. It costs at least 90 ms a call.
        for (int i = 0; i < 3; ++i) {
            Pump();
            Sleep(30);
        }
    }
    static void UsePicture(const std::wstring& path, int cell, bool fit) {
        // Both buttons of each pair are set explicitly, here and for the size below, so the state
        // does not rest on one button clearing the other.
        Program().main->PictRB.SetChecked(true);
        Program().main->TextRB.SetChecked(false);
        Program().main->PictPathEdit.SetText(path);
        // Cells are numbered from 1 and the list from 0: cell 5, the middle one, is element 4.
        Program().pictPosition->SpeedButtonClick(*Program().pictPosition->Cells()[static_cast<size_t>(cell - 1)]);
        Program().pictPosition->OwnSizeRB.SetChecked(!fit);
        Program().pictPosition->FitToScreenRB.SetChecked(fit);
    }
    static void UseText(const wchar_t* text, bool background) {
        Program().main->TextRB.SetChecked(true);
        Program().main->PictRB.SetChecked(false);
        Program().main->FrameTextEdit.SetText(text);
        Program().main->FontDialog.Font.name = L"Arial";
        // A negative height asks for the character height in pixels, without the font's internal
        // leading.
        Program().main->FontDialog.Font.height = -64;
        Program().main->FontDialog.Font.color = RGB(0, 0, 160);
        Program().textPosition->HAlignCB.SetItemIndex(1);
        Program().textPosition->VAlignCB.SetItemIndex(1);
        Program().textSettings->IsBackGroundCheck.SetChecked(background);
        // The colour is set even when the background is off, so that the check box alone decides
        // whether yellow is painted.
        Program().textSettings->ColorShape.SetBrushColor(RGB(255, 255, 0));
    }
    std::wstring Write(const std::wstring& name, const testpict::Bytes& bytes) {
        const std::wstring path = dir + name;
        WriteBytes(path, bytes.data(), bytes.size());
        return path;
    }
    // Start, one frame by the method at the opacity, Stop: the screen during the hold. After
    // it the screen is as it was.
    ScreenShot FlashOnce(FrameMethod method, int opacity) {
        UseMethod(method);
        Program().options->OpacityEdit.SetValue(opacity);
        Program().main->Flasher.Start();
        // Cleared so that a tick which never reaches the hold cannot pass with the shot of an
        // earlier frame.
        during = {};
        Program().main->MainTimerTimer();
        ScreenShot shot = during;
        // Copied before Stop, while the flasher still has its frame. A text or picture that made
        // no rectangle leaves an empty one here.
        frame = Program().main->Flasher.FrameRects().empty() ? Rect{} : Program().main->Flasher.FrameRects()[0];
        Program().main->Flasher.Stop();
        Settle();
        // Compared only after Settle, because the pattern window needs its messages handled to
        // repaint what the frame uncovered.
        EXPECT_TRUE(CaptureScreen() == before) << "nothing is left of the frame";
        return shot;
    }

    // Its `hold` is replaced in SetUp; a test may also replace `monitors` to choose the screens
    // the flasher sees.
    FlasherCallsForTest flasherCalls_;
    std::unique_ptr<PatternBeneath> known_;
    ScreenShot before, during;
    Rect frame;  // the first frame's rectangle
    std::wstring dir;
};

// A PNG of one colour whose alpha runs from clear at the left to opaque at the right, and its
// pixels premultiplied, as the blend takes them.
testpict::Bytes FadingPng(int w, int h, std::vector<std::uint8_t>& premultiplied) {
    return testpict::MakeAlphaPng(
        w, h,
        [w](int x, int) -> std::array<std::uint8_t, 4> {
            // Alpha grows with the column: at a width of 160 column 0 gets 0, column 80 gets 20400
            // / 159 = 128 and column 159 gets 255. The width must be more than 1, or the division
            // is by zero.
            return {30, 60, 230, static_cast<std::uint8_t>(x * 255 / (w - 1))};
        },
        premultiplied);
}

// The expected frame is built in two steps: the picture over the pattern by its own alpha, then
// that result mixed with the pattern again by the opacity option. Each pixel must then match
// exactly for both frame methods.
TEST_F(SeeThrough, APictureAtHalfOpacityIsTheExactBlendByBothMethods) {
    const int W = before.width, H = before.height;
    constexpr int kW = 160, kH = 120;
    const std::wstring red = Write(L"red.bmp", testpict::MakeBmp(testpict::Pattern(kW, kH, {0xFF0000}), {24}));
    std::vector<std::uint8_t> premultiplied;
    const std::wstring fading = Write(L"fading.png", FadingPng(kW, kH, premultiplied));
    const engine::PictureRect r =
        engine::PlacePicture(kW, kH, W, H, false, {engine::CellColumn::Centre, engine::CellRow::Centre});
    // What lies beneath the picture, and the PNG laid over it by its own alpha.
    std::vector<std::uint8_t> under(static_cast<size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // A screenshot pixel is 0xRRGGBB, while the blend works on four bytes in the order
            // blue, green, red, alpha, so the channels are taken apart here and put together again
            // in the PNG's case below.
            const std::uint32_t u = before.At(r.left + x, r.top + y);
            std::uint8_t* d = &under[(static_cast<size_t>(y) * kW + x) * 4];
            d[0] = u & 0xFF, d[1] = (u >> 8) & 0xFF, d[2] = (u >> 16) & 0xFF, d[3] = 0;
        }
    // Blended on a copy. It holds what the frame looks like at 100 %, with the pattern showing
    // through the clear left side.
    std::vector<std::uint8_t> overlaid = under;
    engine::BlendOver(premultiplied.data(), kW * 4, overlaid.data(), kW * 4, kW, kH);
    struct Case {
        const char* what;
        const std::wstring& path;
        std::function<std::uint32_t(int x, int y)> opaque;  // the frame at 100 %
    };
    const Case cases[] = {
        {"a red bitmap", red, [](int, int) { return 0xFF0000u; }},
        {"a PNG of its own transparency", fading,
         [&](int x, int y) {
             const std::uint8_t* d = &overlaid[(static_cast<size_t>(y) * kW + x) * 4];
             return std::uint32_t{d[2]} << 16 | std::uint32_t{d[1]} << 8 | d[0];
         }},
    };
    for (const Case& c : cases) {
        UsePicture(c.path, 5, false);
        for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
            // 100 % is among them so that the plain opaque path is held to the same check; there
            // Mix gives back the frame's colour unchanged.
            for (int opacity : {50, 10, 100}) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << MethodName(method) << ", " << opacity << " %");
                const ScreenShot shot = FlashOnce(method, opacity);
                ASSERT_EQ(shot.width, W);
                EXPECT_EQ(frame, (Rect{r.left, r.top, r.left + kW, r.top + kH}));
                int wrong = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        // For the red bitmap at 10 % over 0x404040, red is (2550 + 5760 + 50) /
                        // 100 = 83 and green and blue are (0 + 5760 + 50) / 100 = 58, so 0x533A3A
                        // is wanted.
                        const std::uint32_t want = Mix(c.opaque(x, y), before.At(r.left + x, r.top + y), opacity);
                        // The count goes up for each wrong pixel, but only the first five are
                        // printed; a frame that is wrong all over would otherwise print 19200
                        // messages.
                        if (shot.At(r.left + x, r.top + y) != want && wrong++ < 5)
                            ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << shot.At(r.left + x, r.top + y)
                                          << " instead of " << want;
                    }
                EXPECT_EQ(wrong, 0);
                const Rect changed = ChangedArea(before, shot);
                // The overlap of the two equals the changed area only when that area lies wholly
                // inside the frame. It may be smaller, since the PNG's clear edge changes nothing.
                EXPECT_EQ(engine::Intersect(changed, frame), changed) << "nothing drawn outside the picture";
                if (c.path == fading && method == FrameMethod::ScreenCopy && opacity == 50)
                    SaveShotPart(shot, {r.left - 60, r.top - 40, r.left + kW + 60, r.top + kH + 40},
                                 "see-through-picture");
            }
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

// Glyph shapes cannot be computed here, so the opaque frame serves as the reference: it tells
// which pixels are text, background or untouched, and the half-opaque frame is checked against
// that.
TEST_F(SeeThrough, ATextAtHalfOpacityIsTheExactBlendOfItsBackgroundAndItsGlyphs) {
    // A COLORREF keeps red in its low byte and a screenshot pixel keeps it in the high one, so the
    // colours are converted before they are compared.
    const std::uint32_t text = AsShot(RGB(0, 0, 160)), back = AsShot(RGB(255, 255, 0));
    for (bool background : {true, false}) {
        UseText(L"Кадр 50 %", background);
        for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
            SCOPED_TRACE(testing::Message() << (background ? "on its background, " : "without background, ")
                                            << MethodName(method));
            // Both shots are of the same text by the same method, so a pixel of one corresponds to
            // the same pixel of the other.
            const ScreenShot opaque = FlashOnce(method, 100);
            const ScreenShot seen = FlashOnce(method, 50);
            const Rect changed = ChangedArea(before, opaque);
            ASSERT_FALSE(changed.Empty());
            // Not asked without a background: a faint edge pixel can round back to the screen. At
            // 50 %, 99 over 100 gives (4950 + 5000 + 50) / 100 = 100, which is no change.
            if (background) EXPECT_EQ(ChangedArea(before, seen), changed) << "the same box, seen through";
            // Where the opaque frame is the background's or the text's own colour, the see-through
            // one is exactly halfway to the screen beneath; where it left the screen, so does this.
            // Glyph edges are smoothed by the system and may come out a little differently in an
            // off-screen picture, so they are only counted.
            // A pixel counts as whole when it and its four neighbours are of one kind.
            auto kind = [&](int x, int y) {
                // A place off the screen is of no kind, so a pixel at the screen's border differs
                // from that neighbour and is counted as an edge.
                if (x < 0 || y < 0 || x >= opaque.width || y >= opaque.height) return -1;
                const std::uint32_t o = opaque.At(x, y);
                // Where the pattern happens to have the text's or background's colour the order of
                // these tests does not matter: mixing a colour with itself gives the same colour.
                return o == text ? 0 : o == back ? 1 : o == before.At(x, y) ? 2 : 3;
            };
            int pure = 0, edges = 0, wrong = 0;
            for (int y = changed.top; y < changed.bottom; ++y)
                for (int x = changed.left; x < changed.right; ++x) {
                    const int k = kind(x, y);
                    if (k == 3 || kind(x - 1, y) != k || kind(x + 1, y) != k || kind(x, y - 1) != k ||
                        kind(x, y + 1) != k) {
                        ++edges;
                        continue;
                    }
                    const std::uint32_t o = opaque.At(x, y), u = before.At(x, y);
                    const std::uint32_t want = k == 2 ? u : Mix(o, u, 50);
                    // Untouched pixels are checked but not counted, so the total below speaks only
                    // for painted ones.
                    pure += k != 2;
                    if (seen.At(x, y) != want && wrong++ < 5)
                        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << seen.At(x, y) << " instead of "
                                      << want;
                }
            EXPECT_EQ(wrong, 0);
            // Guards against a pass with nearly everything skipped as an edge. For a changed area
            // of 200 by 80 at least 8001 whole pixels are needed with a background, and 801 for
            // the thin strokes alone.
            EXPECT_GT(pure, changed.Width() * changed.Height() / (background ? 2 : 20)) << "enough whole pixels, "
                                                                                       << edges << " at edges";
            if (background && method == FrameMethod::ScreenCopy)
                SaveShotPart(seen, {changed.left - 40, changed.top - 30, changed.right + 40, changed.bottom + 30},
                             "see-through-text");
        }
    }
    EXPECT_TRUE(TakeErrors().empty());
}

// ---- a random place ----

TEST_F(SeeThrough, TextAtARandomPlaceLandsAllOverTheScreenAlwaysWholeAndNeverTwiceInOnePlace) {
    const int W = before.width, H = before.height;
    UseText(L"Кадр", true);
    for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        SCOPED_TRACE(MethodName(method));
        // The whole box, at the chosen place.
        const Rect fixed = ChangedArea(before, FlashOnce(method, 100));
        ASSERT_FALSE(fixed.Empty());
        Program().options->TextRandomPlaceCheck.SetChecked(true);
        // A fixed seed gives the same places in every run, so the counts below do not depend on
        // luck.
        Program().main->Flasher.SeedRandomOrder(31);
        Program().main->Flasher.Start();
        std::set<std::pair<int, int>> places;
        Rect last;
        int left = 0, right = 0, top = 0, bottom = 0;
        for (int tick = 0; tick < 40; ++tick) {
            during = {};
            Program().main->MainTimerTimer();
            ASSERT_EQ(during.width, W);
            const Rect r = ChangedArea(before, during);
            // A box cut off by the screen's edge would change a narrower or lower area than the
            // reference.
            ASSERT_EQ(r.Width(), fixed.Width()) << "tick " << tick << ": the whole box, never cut";
            ASSERT_EQ(r.Height(), fixed.Height()) << "tick " << tick;
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= W && r.bottom <= H);
            // Only neighbouring frames are compared here. The first one meets an empty rectangle
            // and so passes.
            EXPECT_NE(r, last) << "tick " << tick;
            last = r;
            places.insert({r.left, r.top});
            // Each comparison adds 0 or 1. On a screen 800 wide a box starting before 200 counts
            // as left and one ending after 600 as right; a wide box may count as both.
            left += r.left < W / 4, right += r.right > 3 * W / 4, top += r.top < H / 4, bottom += r.bottom > 3 * H / 4;
        }
        Program().main->Flasher.Stop();
        // Switched off again so that the next method measures its reference box at the chosen
        // place.
        Program().options->TextRandomPlaceCheck.SetChecked(false);
        Settle();
        EXPECT_TRUE(CaptureScreen() == before);
        EXPECT_GE(places.size(), 38u) << "40 frames, nearly all at places of their own";
        EXPECT_TRUE(left && right && top && bottom) << "every edge of the screen reached";
    }
    EXPECT_TRUE(TakeErrors().empty());
}

// Each case runs 25 frames and hands each monitor's rectangle to its own check; what is common to
// the cases, that places vary and that red is really on the screen, is tested in the loop.
TEST_F(SeeThrough, PicturesAtARandomPlaceFitWhollyOnTheirMonitorOrKeepTheirCellWhereTheyDoNot) {
    const int W = before.width, H = before.height;
    const std::wstring small = Write(L"small.bmp", testpict::MakeBmp(testpict::Pattern(100, 60, {0xFF0000}), {24}));
    // Fifty pixels wider than the screen, so there is no place across it where the picture would
    // fit.
    const std::wstring wide = Write(L"wide.bmp", testpict::MakeBmp(testpict::Pattern(W + 50, 60, {0xFF0000}), {24}));
    Program().options->PictRandomPlaceCheck.SetChecked(true);
    struct Case {
        const char* what;
        const std::wstring& path;
        bool fit;
        bool everyMonitor;
        std::function<void(const Rect& r, const Rect& monitor)> check;
    };
    const Case cases[] = {
        {"own size", small, false, false,
         [&](const Rect& r, const Rect&) {
             EXPECT_EQ(r.Width(), 100);
             EXPECT_EQ(r.Height(), 60);
         }},
        {"fitted: as wide as the screen, so only its height varies", small, true, false,
         [&](const Rect& r, const Rect&) {
             EXPECT_EQ(r.left, 0);
             EXPECT_EQ(r.Width(), W);
             // The picture is 100 by 60, so fitting it to a width of 800 gives a height of 480;
             // half a pixel is allowed for rounding.
             EXPECT_NEAR(r.Height(), W * 0.6, 0.5);
         }},
        {"wider than the screen: across, where the middle cell puts it", wide, false, false,
         [&](const Rect& r, const Rect&) {
             // Centred, the picture would start at -25. The flasher reports only the part on the
             // monitor, hence 0 and the full width.
             EXPECT_EQ(r.left, 0);
             EXPECT_EQ(r.Width(), W) << "the rest falls off both sides";
             EXPECT_EQ(r.Height(), 60);
         }},
        {"two monitors, each with a place of its own", small, false, true,
         [&](const Rect& r, const Rect& monitor) {
             EXPECT_EQ(r.Width(), 100);
             EXPECT_EQ(r.Height(), 60);
             EXPECT_EQ(engine::Intersect(r, monitor), r) << "on its own monitor";
         }},
    };
    // One real screen is presented as two monitors side by side, so a single capture shows the
    // frames of both.
    const std::vector<engine::Monitor> halves = {{{0, 0, W / 2, H}, 96, true}, {{W / 2, 0, W, H}, 96, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UsePicture(c.path, 5, c.fit);
        Program().options->AllMonitorsRB.SetChecked(c.everyMonitor);
        Program().options->PrimaryMonitorRB.SetChecked(!c.everyMonitor);
        flasherCalls_.monitors = [&](bool every) { return every ? halves : engine::SystemMonitors(false); };
        Program().main->Flasher.SeedRandomOrder(31);
        Program().main->Flasher.Start();
        std::vector<std::set<std::pair<int, int>>> places(c.everyMonitor ? 2 : 1);
        std::vector<Rect> last(places.size());
        for (int tick = 0; tick < 25; ++tick) {
            during = {};
            Program().main->MainTimerTimer();
            const auto& rects = Program().main->Flasher.FrameRects();
            // Must stop the test when it fails, because the loop below uses the same index for the
            // rectangles, the places and the monitors.
            ASSERT_EQ(rects.size(), places.size());
            for (size_t i = 0; i < rects.size(); ++i) {
                const Rect monitor = c.everyMonitor ? halves[i].area : Rect{0, 0, W, H};
                c.check(rects[i], monitor);
                // A picture as tall as the screen has no room to move up or down, so it is excused
                // from changing place.
                if (rects[i].Height() < H) EXPECT_NE(rects[i], last[i]) << "tick " << tick;
                last[i] = rects[i];
                places[i].insert({rects[i].left, rects[i].top});
            }
            // The screen shows it whole: red over all of each rectangle.
            for (const Rect& r : rects) {
                // Right and bottom lie just outside the rectangle, so its last pixel is one less
                // in each direction.
                const std::pair<int, int> corners[] = {{r.left, r.top}, {r.right - 1, r.bottom - 1}};
                for (const auto& [x, y] : corners) EXPECT_EQ(during.At(x, y), 0xFF0000u) << x << "," << y;
            }
        }
        Program().main->Flasher.Stop();
        Settle();
        for (const auto& p : places) EXPECT_GE(p.size(), 20u) << "25 frames at places of their own";
    }
    // TearDown does not put the monitor choice back, so it is done here.
    Program().options->AllMonitorsRB.SetChecked(false);
    Program().options->PrimaryMonitorRB.SetChecked(true);
    EXPECT_TRUE(TakeErrors().empty());
}

}  // namespace
