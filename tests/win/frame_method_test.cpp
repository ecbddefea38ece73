// The two ways a frame reaches the screen, read back from the real screen: drawn on the screen
// itself over a saved copy of its own rectangle, or shown in a window of its own. A full-screen
// window of the test's stands beneath and changes its pixels during the hold, as a program the
// user works in would.
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"

namespace {

using namespace testing_support;
using engine::FrameMethod;
using engine::Rect;


// A full-screen window that paints one of two patterns from its own picture, and counts the
// clicks it gets.
class Beneath {
public:
    explicit Beneath(bool withEdit = false) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FrameMethodBeneath";
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        RegisterClassW(&wc);
        w_ = GetSystemMetrics(SM_CXSCREEN);
        h_ = GetSystemMetrics(SM_CYSCREEN);
        hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"beneath", WS_POPUP | WS_VISIBLE, 0, 0, w_, h_,
                                nullptr, nullptr, wc.hInstance, this);
        // A box with the keyboard focus, whose caret blinks: only where the focus is looked at.
        if (withEdit)
            edit_ = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 4, 4, 60, 20,
                                    hwnd_, nullptr, wc.hInstance, nullptr);
        SetForegroundWindow(hwnd_);
        if (edit_) SetFocus(edit_);
    }
    ~Beneath() { DestroyWindow(hwnd_); }
    HWND Handle() const { return hwnd_; }
    HWND Edit() const { return edit_; }
    int clicks = 0;

    // The pattern it shows: 0 or 1. Paints at once, as a program drawing during the hold does.
    void Show(int generation) {
        generation_ = generation;
        {
            ui::WindowDC dc(hwnd_);
            Paint(dc.Get());
        }
        GdiFlush();
        // Wine hands a window's drawing to the display when the thread looks at its queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
        Sleep(60);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_NCCREATE)
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(
                                                      reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        auto* self = reinterpret_cast<Beneath*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            self->Paint(dc);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
            ++self->clicks;
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
        }
    }
    void Paint(HDC dc) {
        // Stripes whose colours tell the generation apart; never pure red or white.
        for (int y = 0; y < h_; y += 8) {
            COLORREF c = generation_ ? RGB(20, 90 + (y / 8) % 40, 200) : RGB(200, 120 + (y / 8) % 40, 30);
            ui::UniqueBrush brush(CreateSolidBrush(c));
            RECT r{0, y, w_, y + 8};
            FillRect(dc, &r, brush.Get());
        }
    }
    HWND hwnd_ = nullptr, edit_ = nullptr;
    int w_ = 0, h_ = 0;
    int generation_ = 0;
};

class FrameMethods : public FramesFromTheTest {
protected:
    void SetUp() override {
        FramesFromTheTest::SetUp();
        beneath_ = std::make_unique<Beneath>();
        Settle();
        flasherCalls_.hold = [this](int) {
            during = CaptureScreen();
            if (onHold) onHold();
        };
        Program().textPosition->HAlignCB.SetItemIndex(1);
        Program().textPosition->VAlignCB.SetItemIndex(1);
        Program().textSettings->ColorShape.SetBrushColor(kRed);
    }
    void TearDown() override {
        StopFlashing();
        beneath_.reset();
        FramesFromTheTest::TearDown();
    }
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            Pump();
            Sleep(30);
        }
    }
    // One frame by the given way; the screen during the hold lands in `during`.
    void Frame(FrameMethod method) {
        UseMethod(method);
        Program().main->Flasher.Start();
        during = {};
        Program().main->MainTimerTimer();
        // The second frame of a Start finds its window made and hidden: it shows the same.
        const ScreenShot first = during;
        Settle();
        during = {};
        Program().main->MainTimerTimer();
        if (!onHold) {
            EXPECT_TRUE(during == first) << "the second frame looks as the first";
        }
        Program().main->Flasher.Stop();
        Settle();
    }
    Rect FrameRect() const {
        const auto& rects = Program().main->Flasher.FrameRects();
        return rects.empty() ? Rect{} : rects[0];
    }

    FlasherCallsForTest flasherCalls_;
    std::unique_ptr<Beneath> beneath_;
    ScreenShot during;
    std::function<void()> onHold;
};

struct Kind {
    const char* name;
    bool text;
    bool background;
};
const Kind kKinds[] = {
    {"text on its background", true, true},
    {"text without background", true, false},
    {"white picture fitted", false, false},
};

void Choose(const Kind& k) {
    Program().main->TextRB.SetChecked(k.text);
    Program().main->PictRB.SetChecked(!k.text);
    Program().textSettings->IsBackGroundCheck.SetChecked(k.background);
    Program().pictPosition->FitToScreenRB.SetChecked(!k.text);
    Program().pictPosition->OwnSizeRB.SetChecked(k.text);
}

TEST_F(FrameMethods, BothWaysShowTheSameFrameAndLeaveNothingBehind) {
    const ScreenShot before = CaptureScreen();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        Choose(k);
        Frame(FrameMethod::ScreenCopy);
        const ScreenShot onScreen = during;
        const Rect onScreenRect = FrameRect();
        EXPECT_TRUE(CaptureScreen() == before) << "the screen copy paints its rectangle back";
        Frame(FrameMethod::Overlay);
        // A text on its background is, in a window, its cell box; the screen copy also saves
        // what its glyphs might reach.
        if (k.text && k.background) EXPECT_GE(onScreenRect.Width(), FrameRect().Width());
        else EXPECT_EQ(FrameRect(), onScreenRect);
        EXPECT_TRUE(CaptureScreen() == before) << "the window is gone";
        const Rect changed = ChangedArea(before, during);
        EXPECT_FALSE(changed.Empty());
        EXPECT_EQ(ChangedArea(before, onScreen), changed);
        int differing = 0;
        for (size_t i = 0; i < during.pixels.size(); ++i) differing += during.pixels[i] != onScreen.pixels[i];
        // Under Wine an off-screen picture and the screen smooth glyph edges differently
        // (Windows draws both alike), so only a text's edge pixels may differ.
        if (k.text) EXPECT_LT(differing, changed.Width() * changed.Height() / 8) << "glyph edges only";
        else EXPECT_EQ(differing, 0) << "pixel for pixel";
    }
}

// A user who moves the mouse all the time: the frame must be on the screen for every hold even
// when the system has just been told of a move and so need not ask the display where the mouse
// is.
TEST_F(FrameMethods, TheWindowIsOnTheScreenForEveryHoldWhileTheMouseMoves) {
    Choose(kKinds[0]);
    UseMethod(FrameMethod::Overlay);
    const ScreenShot before = CaptureScreen();
    // Each Start makes its window anew, and the second frame shows the window it made.
    for (int start = 0; start < 6; ++start) {
        Program().main->Flasher.Start();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(testing::Message() << "start " << start << ", frame " << i);
            SetCursorPos(2 + i, 2);
            during = {};
            Program().main->MainTimerTimer();
            EXPECT_EQ(ChangedArea(before, during), FrameRect()) << "the whole frame, and nothing else";
            Pump();
        }
        Program().main->Flasher.Stop();
    }
    Settle();
    EXPECT_TRUE(CaptureScreen() == before);
}

TEST_F(FrameMethods, PixelsOtherProgramsDrawDuringTheHoldAreKept) {
    Choose(kKinds[0]);
    Program().main->FrameTextEdit.SetText(L"Кадр");
    onHold = [this] { beneath_->Show(1); };
    for (FrameMethod method : {FrameMethod::ScreenCopy, FrameMethod::Overlay}) {
        SCOPED_TRACE(method == FrameMethod::Overlay ? "window" : "screen copy");
        beneath_->Show(0);
        Settle();
        const ScreenShot old = CaptureScreen();
        beneath_->Show(1);
        const ScreenShot now = CaptureScreen();
        beneath_->Show(0);
        Settle();
        Frame(method);
        const ScreenShot after = CaptureScreen();
        const Rect r = FrameRect();
        ASSERT_FALSE(r.Empty());
        int stale = 0, lost = 0;
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                if (after.At(x, y) != now.At(x, y)) {
                    if (inside) stale += after.At(x, y) == old.At(x, y);
                    else ++lost;
                }
            }
        EXPECT_EQ(lost, 0) << "outside the frame's rectangle nothing is painted back";
        if (method == FrameMethod::Overlay) EXPECT_EQ(stale, 0) << "nothing is painted back at all";
        else EXPECT_GT(stale, 0) << "the screen copy paints its own rectangle back";
    }
}

TEST_F(FrameMethods, TheWindowTakesNeitherFocusNorClicks) {
    beneath_ = std::make_unique<Beneath>(true);
    Settle();
    Choose(kKinds[0]);
    HWND active = GetForegroundWindow(), focus = GetFocus();
    ASSERT_EQ(focus, beneath_->Edit());
    HWND activeDuring = nullptr, focusDuring = nullptr;
    onHold = [&] {
        activeDuring = GetForegroundWindow();
        focusDuring = GetFocus();
        const Rect r = FrameRect();
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
        Sleep(100);
    };
    UseMethod(FrameMethod::Overlay);
    Program().main->Flasher.Start();
    Program().main->MainTimerTimer();
    ASSERT_EQ(Program().main->Flasher.FrameWindows().size(), 1u);
    HWND frame = Program().main->Flasher.FrameWindows()[0];
    const LONG_PTR ex = GetWindowLongPtrW(frame, GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOPMOST);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW) << "not in the taskbar or Alt+Tab";
    EXPECT_TRUE(ex & WS_EX_TRANSPARENT);
    EXPECT_FALSE(IsWindowVisible(frame)) << "shown for the hold only";
    Settle();
    EXPECT_EQ(activeDuring, active);
    EXPECT_EQ(focusDuring, focus);
    EXPECT_EQ(GetForegroundWindow(), active);
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(beneath_->clicks, 1) << "the click went through to the window beneath";
    Program().main->Flasher.Stop();
    EXPECT_FALSE(IsWindow(frame)) << "Stop destroys the frame windows";
}

}  // namespace
