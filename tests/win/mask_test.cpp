// The masks through the real tick, by both methods: the screen read back at each stage (the mask
// before the frame when asked, the frame, the mask after it) and once the screen is put back.
#include "../common/TestPictures.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "engine/Flasher.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace testing_support;
using engine::FrameMethod;
using engine::MaskKind;
using engine::Rect;

// Hands the engine the options the test sets.
class OptionsHost : public engine::FlashHost {
public:
    engine::StartOptions start;
    engine::FrameOptions frame;
    engine::StartOptions StartOptionsNow() const override { return start; }
    engine::FrameOptions FrameOptionsNow() const override { return frame; }
    void EnableTicks(bool) override {}
    void NextTickIn(int ms) override { asked.push_back(ms); }
    void FlashingChanged(bool) override {}
    mutable std::vector<int> asked;
};

// The pixels of a shot within r, counted by colour.
std::map<std::uint32_t, int> Colours(const ScreenShot& s, const Rect& r) {
    std::map<std::uint32_t, int> count;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ++count[s.At(x, y)];
    return count;
}
// How many pixels within r differ between the shots, and whether every one outside r is alike.
int Differing(const ScreenShot& a, const ScreenShot& b, const Rect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}
bool AlikeOutside(const ScreenShot& a, const ScreenShot& b, const Rect& r) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((x < r.left || x >= r.right || y < r.top || y >= r.bottom) && a.At(x, y) != b.At(x, y)) return false;
    return true;
}

// What the screen showed while a stage was held.
struct Held {
    int ms;
    ScreenShot shot;
};

class Masks : public FlashingTest {
protected:
    void SetUp() override {
        FlashingTest::SetUp();
        // A program beneath that paints what the frame windows uncover, as the user's would.
        beneath_ = std::make_unique<PatternBeneath>();
        before = CaptureScreen();
        flasherCalls.hold = [this](int ms) { stages.push_back({ms, CaptureScreen()}); };
        host.frame = Program().main->FrameOptionsNow();
        host.frame.intervalMs = 9999;
        host.frame.holdMs = 3;
        host.frame.text = L"Maskable";
        host.frame.font.name = L"Arial";
        host.frame.font.height = -43;
        host.frame.font.color = 0x0000FF;  // red
        host.frame.horizontal = engine::HorizontalPlace::Centre;
        host.frame.vertical = engine::VerticalPlace::Centre;
        host.frame.textBackground = false;
        host.frame.flashLimit = false;
        host.frame.mask.kind = MaskKind::FromFrame;
        host.frame.mask.holdMs = 40;
    }
    // One frame of a Start, by `method`; `stages` holds the screen at each hold.
    void OneFrame(FrameMethod method) {
        stages.clear();
        host.frame.method = method;
        engine::Flasher flasher(host);
        flasher.SeedRandomOrder(5);
        flasher.Start();
        flasher.Tick();
        rect = flasher.FrameRects().empty() ? Rect{} : flasher.FrameRects()[0];
        flasher.Stop();
        // What the windows covered is painted again by the windows beneath.
        for (int i = 0; i < 3; ++i) {
            Pump();
            Sleep(30);
        }
        after = CaptureScreen();
    }
    // A BMP file of the test's.
    std::wstring Picture(const testpict::Grid& grid) {
        const testpict::Bytes bytes = testpict::MakeBmp(grid, {});
        const std::wstring path = dir + L"picture" + std::to_wstring(++pictures_) + L".bmp";
        WriteBytes(path, bytes.data(), bytes.size());
        return path;
    }

    void TearDown() override {
        beneath_.reset();
        FlashingTest::TearDown();
    }
    OptionsHost host;
    std::vector<Held> stages;
    Rect rect;
    ScreenShot after;

private:
    std::unique_ptr<PatternBeneath> beneath_;
    int pictures_ = 0;
};

// The stages as asked: [mask,] frame, mask; each over the frame's place alone; the mask before
// and after alike; and the screen as it was at the end.
void ExpectStages(const std::vector<int>& asked, const std::vector<Held>& stages, const Rect& rect,
                  const ScreenShot& before, const ScreenShot& after) {
    ASSERT_EQ(stages.size(), asked.size());
    ASSERT_FALSE(rect.Empty());
    for (std::size_t k = 0; k < stages.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "stage " << k);
        EXPECT_EQ(stages[k].ms, asked[k]);
        EXPECT_TRUE(AlikeOutside(stages[k].shot, before, rect)) << "nothing beyond the frame's place";
        EXPECT_GT(Differing(stages[k].shot, before, rect), 0) << "something over it";
        if (k > 0) {
            EXPECT_GT(Differing(stages[k].shot, stages[k - 1].shot, rect), 0) << "changed from the stage before";
        }
    }
    if (stages.size() == 3) {
        EXPECT_EQ(Differing(stages[0].shot, stages[2].shot, rect), 0) << "the same mask before and after";
    }
    EXPECT_TRUE(after == before) << "the screen put back";
}

TEST_F(Masks, ATextIsFollowedByOtherLettersOverItsPlaceInItsColourByEitherMethodAndPrecededWhenAsked) {
    const std::uint32_t red = AsShot(kRed);
    for (const FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        for (const bool first : {false, true}) {
            SCOPED_TRACE(testing::Message() << (method == FrameMethod::Overlay ? "window" : "screen copy")
                                            << (first ? ", before too" : ""));
            host.frame.mask.before = first;
            OneFrame(method);
            ExpectStages(first ? std::vector<int>{40, 3, 40} : std::vector<int>{3, 40}, stages, rect, before, after);
            if (stages.size() < 2) continue;
            const ScreenShot& frame = stages[first ? 1 : 0].shot;
            const ScreenShot& mask = stages.back().shot;
            EXPECT_GT(Colours(frame, rect)[red], 0);
            EXPECT_GT(Colours(mask, rect)[red], 0) << "the mask's letters in the text's colour";
            if (method == FrameMethod::ScreenCopy && !first) {
                const Rect around{rect.left - 40, rect.top - 30, rect.right + 40, rect.bottom + 30};
                SaveShotPart(frame, around, "mask-text-frame");
                SaveShotPart(mask, around, "mask-text-pattern");
            }
        }
    }
}

TEST_F(Masks, APictureIsFollowedByItsOwnPixelsMovedAboutOrByTheUsersPictureCoveringItsPlace) {
    // Sixteen colours in blocks, at its own size: the scrambled picture has its colours, elsewhere.
    testpict::Grid grid{64, 64, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) grid.pixels.push_back(0x102030u + 0x0C0000u * (x / 16) + 0x000C00u * (y / 16));
    host.frame.content = engine::FrameContent::Picture;
    host.start.picturePath = Picture(grid);
    host.frame.cell = {engine::CellColumn::Centre, engine::CellRow::Centre};
    host.frame.fitToScreen = false;
    for (const FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        SCOPED_TRACE(method == FrameMethod::Overlay ? "window" : "screen copy");
        host.frame.mask.kind = MaskKind::FromFrame;
        OneFrame(method);
        ExpectStages({3, 40}, stages, rect, before, after);
        if (stages.size() == 2) {
            EXPECT_EQ(rect.Width(), 64);
            EXPECT_EQ(Colours(stages[0].shot, rect), Colours(stages[1].shot, rect)) << "the same colours";
            EXPECT_GT(Differing(stages[0].shot, stages[1].shot, rect), 64 * 64 / 2) << "mostly moved";
            if (method == FrameMethod::ScreenCopy) {
                SaveShotPart(stages[1].shot, {rect.left - 40, rect.top - 30, rect.right + 40, rect.bottom + 30},
                             "mask-picture-scrambled");
            }
        }
        // The user's picture, of another shape, over all of the frame's place.
        host.frame.mask.kind = MaskKind::Picture;
        host.frame.mask.picturePath = Picture(testpict::Pattern(30, 10, {0x22AA44}));
        OneFrame(method);
        ExpectStages({3, 40}, stages, rect, before, after);
        if (stages.size() == 2) {
            EXPECT_EQ(Colours(stages[1].shot, rect), (std::map<std::uint32_t, int>{{0x22AA44u, 64 * 64}}));
            if (method == FrameMethod::ScreenCopy) {
                const Rect around{rect.left - 40, rect.top - 30, rect.right + 40, rect.bottom + 30};
                SaveShotPart(stages[0].shot, around, "mask-picture-frame");
                SaveShotPart(stages[1].shot, around, "mask-picture-file");
            }
        }
    }
}

TEST_F(Masks, AFrameOverTheWholeScreenTurnsIntoItsMaskWithoutWaitingByEitherMethod) {
    // In windows, frame and mask each go up as two halves, neither of which covers the work area.
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    host.frame.content = engine::FrameContent::Picture;
    // Shaded across and down: every block differs from every other one.
    testpict::Grid shades{W, H, {}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            shades.pixels.push_back(static_cast<std::uint32_t>((x * 200 / W) << 16 | (y * 200 / H) << 8 | 0x40));
    host.start.picturePath = Picture(shades);
    host.frame.cell = {engine::CellColumn::Left, engine::CellRow::Top};
    host.frame.fitToScreen = false;
    for (const FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        SCOPED_TRACE(method == FrameMethod::Overlay ? "window" : "screen copy");
        host.frame.mask.before = method == FrameMethod::Overlay;
        const DWORD started = GetTickCount();
        OneFrame(method);
        EXPECT_LT(GetTickCount() - started, 1500u) << "no window waited for as a full-screen one";
        ExpectStages(host.frame.mask.before ? std::vector<int>{40, 3, 40} : std::vector<int>{3, 40}, stages,
                     {0, 0, W, H}, before, after);
        EXPECT_EQ(rect, (Rect{0, 0, W, H}));
    }
}

TEST_F(Masks, AMaskPictureThatCannotBeReadIsToldOnceAndTheFramesGoOnWithoutIt) {
    host.frame.mask.kind = MaskKind::Picture;
    host.frame.mask.picturePath = dir + L"not a picture.png";
    WriteBytes(host.frame.mask.picturePath, "nothing", 7);
    engine::Flasher flasher(host);
    flasher.Start();
    for (int i = 0; i < 3; ++i) flasher.Tick();
    flasher.Stop();
    const auto told = TakeErrors();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(L"not a picture.png"), std::wstring::npos) << testing::PrintToString(told[0]);
    ASSERT_EQ(stages.size(), 3u);
    for (const auto& s : stages) EXPECT_EQ(s.ms, 3) << "the frame alone";
}

// A clock of the test's, in microseconds: each tick comes when it asked to, and the frames'
// onsets are read off it.
class SteppedClock : public engine::FrameClock {
public:
    std::int64_t Now() override { return now; }
    std::int64_t Frequency() override { return 1000000; }
    void WaitUntil(std::int64_t when) override { now = std::max(now, when); }
    std::int64_t now = 1000000;
};

TEST_F(Masks, AVaryingIntervalSpreadsTheOnsetsUniformlyBetweenItsBounds) {
    host.frame.mask.kind = MaskKind::None;
    host.frame.intervalMs = 300;
    host.frame.intervalMaxMs = 900;
    SteppedClock clock;
    flasherCalls.clock = &clock;
    std::vector<std::int64_t> onsets;
    flasherCalls.hold = [&](int) { onsets.push_back(clock.now); };
    engine::Flasher flasher(host);
    flasher.SeedRandomOrder(3);
    const std::int64_t started = clock.now;
    flasher.Start();
    // The first slot is drawn too, and the timer told at Start (it ticks one fixed interval apart).
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_GE(host.asked[0], 300);
    EXPECT_LE(host.asked[0], 900);
    constexpr int kFrames = 200;
    for (int i = 0; i < kFrames; ++i) {
        if (!host.asked.empty()) clock.now += std::int64_t{host.asked.back()} * 1000;
        else clock.now += 300000;
        flasher.Tick();
    }
    flasher.Stop();
    ASSERT_GE(onsets.size(), static_cast<std::size_t>(kFrames - 1));
    EXPECT_GE(onsets[0] - started, 300000) << "the first frame no sooner than the interval after Start";
    // Five bins of the 600 ms between the bounds; onsets are whole milliseconds of the asked
    // ticks apart, so each interval is within a millisecond of the one drawn.
    constexpr int kBins = 5;
    int bins[kBins] = {};
    for (std::size_t k = 1; k < onsets.size(); ++k) {
        const double ms = (onsets[k] - onsets[k - 1]) / 1000.0;
        EXPECT_GE(ms, 300.0 - 1) << "never below the interval";
        EXPECT_LE(ms, 900.0 + 1);
        ++bins[std::clamp(static_cast<int>((ms - 300) * kBins / 600), 0, kBins - 1)];
    }
    const double expected = (onsets.size() - 1) / static_cast<double>(kBins);
    double chi2 = 0;
    for (int n : bins) chi2 += (n - expected) * (n - expected) / expected;
    // 4 degrees of freedom: 18.47 is exceeded by chance once in a thousand.
    EXPECT_LT(chi2, 18.47) << bins[0] << " " << bins[1] << " " << bins[2] << " " << bins[3] << " " << bins[4];
}

TEST_F(Masks, AFlashThatTurnsIntoADarkMaskIsTwoFlashesAndTheNextFrameWaitsForRoomForBoth) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    host.frame.content = engine::FrameContent::Picture;
    host.start.picturePath = Picture(testpict::Pattern(W, H, {0xFFFFFF}));
    host.frame.cell = {engine::CellColumn::Left, engine::CellRow::Top};
    host.frame.fitToScreen = false;
    host.frame.method = FrameMethod::ScreenCopy;
    host.frame.flashLimit = true;
    host.frame.mask.picturePath = Picture(testpict::Pattern(8, 8, {0x000000}));
    SteppedClock clock;
    flasherCalls.clock = &clock;
    std::vector<std::int64_t> onsets;  // of the frames (held 3 ms), in ms
    flasherCalls.hold = [&](int ms) {
        if (ms == 3) onsets.push_back(clock.now / 1000);
        clock.now += ms * 1000;
    };
    // The white frame alone is one flash: three come at once, the fourth waits for the first's
    // second. Turning into black and back to the screen, it is two: the second frame waits.
    for (const MaskKind kind : {MaskKind::None, MaskKind::Picture}) {
        SCOPED_TRACE(kind == MaskKind::None ? "no mask" : "a black mask");
        host.frame.mask.kind = kind;
        onsets.clear();
        engine::Flasher flasher(host);
        flasher.Start();
        for (int i = 0; i < 4; ++i) {
            clock.now += 10000;
            flasher.Tick();
        }
        flasher.Stop();
        ASSERT_EQ(onsets.size(), 4u);
        const int free = kind == MaskKind::None ? 3 : 1;
        for (int i = 1; i < 4; ++i) {
            if (i < free) {
                EXPECT_LT(onsets[i] - onsets[0], 1000) << "frame " << i + 1 << " at once";
            } else {
                EXPECT_GE(onsets[i] - onsets[i - free], 1000) << "frame " << i + 1 << " waits for room";
            }
        }
        clock.now += 5000000;  // the flashes' second long past before the next Start
    }
}

// A composed display of its own clock at 60 Hz: each flush returns at the next present.
class Composed60 : public engine::Compositor, public engine::FrameClock {
public:
    static constexpr std::int64_t kPeriod = 10'000'000 / 60;
    bool Composed() override { return true; }
    double RefreshPeriodMs() override { return 1000.0 / 60; }
    void Flush() override { now_ = (now_ / kPeriod + 1) * kPeriod; }
    bool LastPresent(Present& p) override {
        p.refresh = static_cast<std::uint64_t>(now_ / kPeriod);
        p.vblank = static_cast<std::int64_t>(p.refresh) * kPeriod;
        p.period = kPeriod;
        return true;
    }
    std::int64_t Now() override { return now_; }
    std::int64_t Frequency() override { return 10'000'000; }
    void WaitUntil(std::int64_t when) override { now_ = std::max(now_, when); }

private:
    std::int64_t now_ = 7;
};

// The timing log's lines after its header, each split into its fields (the last one empty too).
std::vector<std::vector<std::string>> LogLines(const std::wstring& log) {
    std::ifstream in(std::filesystem::path(log), std::ios::binary);
    std::string line;
    std::getline(in, line);  // the header
    std::vector<std::vector<std::string>> lines;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line.substr(0, line.size() - 1));
        for (std::string field; std::getline(ss, field, ',');) f.push_back(field);
        if (line.size() >= 2 && line[line.size() - 2] == ',') f.push_back("");
        lines.push_back(std::move(f));
    }
    return lines;
}

// A clock of the test's that, at every reading, looks along the middle row of the frame's place:
// what the screen showed when each of the log's stamps was read.
class LookingClock : public engine::FrameClock {
public:
    enum class Look { Screen, Frame, Mask };
    explicit LookingClock(const engine::Flasher& flasher) : flasher_(flasher) {}
    std::int64_t Now() override {
        now_ += 100;
        seen[now_] = Showing();
        return now_;
    }
    std::int64_t Frequency() override { return 1'000'000; }
    void WaitUntil(std::int64_t when) override { now_ = std::max(now_, when); }
    std::map<std::int64_t, Look> seen;

private:
    Look Showing() const {
        if (flasher_.FrameRects().empty()) return Look::Screen;
        const Rect& r = flasher_.FrameRects()[0];
        ui::WindowDC screen(nullptr);
        bool frame = false;
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = GetPixel(screen.Get(), x, (r.top + r.bottom) / 2);
            if (c == RGB(0x22, 0xAA, 0x44)) return Look::Mask;
            frame = frame || c == 0x0000FF;
        }
        return frame ? Look::Frame : Look::Screen;
    }
    const engine::Flasher& flasher_;
    std::int64_t now_ = 0;
};

TEST_F(Masks, OffAComposedDisplayEachStageIsStampedWhenTheScreenShowsItByEitherMethod) {
    host.frame.mask.kind = MaskKind::Picture;
    host.frame.mask.picturePath = Picture(testpict::Pattern(30, 10, {0x22AA44}));
    flasherCalls.hold = [](int) {};
    const std::wstring log = dir + L"stamps.csv";
    using Look = LookingClock::Look;
    for (const FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        for (const bool first : {false, true}) {
            SCOPED_TRACE(testing::Message() << (method == FrameMethod::Overlay ? "window" : "screen copy")
                                            << (first ? ", before too" : ", after alone"));
            DeleteFileW(log.c_str());
            host.frame.method = method;
            host.frame.mask.before = first;
            engine::Flasher flasher(host);
            LookingClock clock(flasher);
            flasherCalls.clock = &clock;
            flasher.SetTimingLog(log);
            flasher.Start();
            flasher.Tick();
            flasher.Stop();
            flasherCalls.clock = nullptr;
            const auto lines = LogLines(log);
            ASSERT_EQ(lines.size(), 1u);
            const std::vector<std::string>& f = lines[0];
            ASSERT_EQ(f.size(), 17u);
            auto at = [&](std::size_t field) {
                const auto it = clock.seen.find(std::llround(std::stod(f[field]) * 1000));
                EXPECT_NE(it, clock.seen.end()) << "field " << field << " is a reading of the clock";
                return it == clock.seen.end() ? Look::Screen : it->second;
            };
            EXPECT_EQ(at(4), Look::Frame) << "the frame's up";
            EXPECT_EQ(at(5), Look::Mask) << "the frame's down, the mask on the screen";
            EXPECT_EQ(at(11), Look::Mask) << "the mask's up";
            EXPECT_EQ(at(12), Look::Screen) << "the mask's down, the screen put back";
            if (first) {
                EXPECT_EQ(at(15), Look::Mask) << "the mask before the frame up";
                EXPECT_EQ(at(16), Look::Frame) << "and down, the frame on the screen";
            }
        }
    }
    DeleteFileW(log.c_str());
}

TEST_F(Masks, OnAComposedDisplayTheMaskTooLastsWholeRefreshesFromThePresentThatEndsTheFrame) {
    Composed60 display;
    flasherCalls.compositor = &display;
    flasherCalls.clock = &display;
    flasherCalls.hold = nullptr;  // the display's own clock waits
    const std::wstring log = dir + L"masks.csv";
    host.frame.holdMs = 17;
    host.frame.mask.holdMs = 50;
    for (const bool first : {false, true}) {
        host.frame.mask.before = first;
        engine::Flasher flasher(host);
        flasher.SetTimingLog(log);
        flasher.Start();
        flasher.Tick();
        flasher.Stop();
    }
    const auto lines = LogLines(log);
    ASSERT_EQ(lines.size(), 2u);
    for (const bool first : {false, true}) {
        SCOPED_TRACE(first ? "before too" : "after alone");
        const std::vector<std::string>& f = lines[first ? 1 : 0];
        ASSERT_EQ(f.size(), 17u);
        const double period = 1000.0 / 60;
        EXPECT_EQ(f[7], "1") << "17 ms: one refresh";
        EXPECT_EQ(f[10], "50");
        EXPECT_EQ(f[14], "3") << "50 ms: three refreshes";
        EXPECT_NEAR(std::stod(f[11]), std::stod(f[5]), 1e-3) << "the mask comes with the present that ends the frame";
        EXPECT_NEAR(std::stod(f[13]), 3 * period, 0.01);
        if (first) {
            EXPECT_NEAR(std::stod(f[16]), std::stod(f[4]), 1e-3) << "the frame comes with the present that ends the mask";
            EXPECT_NEAR(std::stod(f[16]) - std::stod(f[15]), 3 * period, 0.01);
        } else {
            EXPECT_EQ(f[15], "");
        }
    }
}

}  // namespace
