// Pictures copied onto the real screen at their place and size, read back from the screen.
#include "core/dialogs/OptionRules.h"
#include "engine/FrameDrawing.h"
#include "engine/PictureLoad.h"
#include "core/engine/PictureRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace engine;

// Draw floods the screen with this colour first, so a pixel that still has it was not painted by
// the picture.
constexpr COLORREF kGround = RGB(0, 0, 255);
constexpr COLORREF kPicture = RGB(255, 0, 0);

// A picture whose columns can be told apart at its edges: 0 green, 1 cyan, 2 yellow, 3 white,
// the last magenta, all others red.
Picture MakePicture(int w, int h, bool marked) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes row 0 the top one, and at 32 bits a row needs no padding, so pixel
    // (x, y) lies at y * w + x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Picture p{ui::UniqueBitmap(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)), w, h};
    auto* px = static_cast<std::uint32_t*>(bits);
    const std::uint32_t marks[4] = {0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = 0xFF0000;
            if (marked && x < 4) c = marks[x];
            // Tested after the marks, so the last column is magenta even in a marked picture of
            // four columns or fewer.
            if (marked && x == w - 1) c = 0xFF00FF;
            px[static_cast<size_t>(y) * w + x] = c;  // 0x00RRGGBB in memory order B, G, R
        }
    GdiFlush();
    return p;
}

class PictureOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        W = GetSystemMetrics(SM_CXSCREEN);
        H = GetSystemMetrics(SM_CYSCREEN);
        if (W != 1280 || H != 1024) GTEST_SKIP() << "the cases are for a 1280 x 1024 screen";
    }
    // The tests paint straight onto the screen, past the windows that own it; with a null window
    // the whole desktop is repainted and the picture wiped away.
    void TearDown() override { RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN); }

    void Ground() {
        ui::UniqueBrush brush(CreateSolidBrush(kGround));
        RECT all{0, 0, W, H};
        FillRect(screen_.Get(), &all, brush.Get());
    }
    COLORREF At(int x, int y) { return GetPixel(screen_.Get(), x, y); }
    // The picture covers exactly the rectangle, where it lies on the screen.
    void ExpectCovers(int left, int top, int width, int height) {
        const int right = left + width - 1, bottom = top + height - 1;
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H; };
        for (int x : {left, right})
            for (int y : {top, bottom}) {
                // A corner may lie off the screen, where GetPixel gives CLR_INVALID. That differs
                // from the ground too and would pass unseen, so the nearest visible pixel is read
                // instead: x = -1 becomes 0.
                int cx = std::clamp(x, 0, W - 1), cy = std::clamp(y, 0, H - 1);
                EXPECT_NE(At(cx, cy), kGround) << "corner " << x << "," << y;
            }
        for (auto [x, y] : {std::pair{left - 1, top}, {right + 1, top}, {left, top - 1}, {left, bottom + 1},
                            {right + 1, bottom}, {right, bottom + 1}})
            if (inside(x, y)) {
                EXPECT_EQ(At(x, y), kGround) << "outside " << x << "," << y;
            }
    }
    void Draw(const Picture& p, bool fit, int cell) {
        dialogs::CellMarks marks{};
        // Cell 0 leaves every mark off; the picture is then expected at the top left.
        if (cell >= 1 && cell <= 9) marks[cell - 1] = true;
        Ground();
        // The system's own stretch: no smooth copy is prepared here.
        DrawPicture(screen_.Get(), p, PlacePicture(p.width, p.height, W, H, fit, dialogs::CellOfMarks(marks)), false,
                    {0, 0, W, H}, {});
    }

    int W = 0, H = 0;
    ui::WindowDC screen_{nullptr, ui::DcArea::WholeWindow};
};

TEST_F(PictureOnScreen, FittedPicturesFillTheScreenInOneDirection) {
    // 1600 x 1200 shrinks to the full width of 1280 and a height of 960, which leaves 64 rows: 32
    // above, 32 below.
    Draw(MakePicture(1600, 1200, false), true, 5);
    ExpectCovers(0, 32, 1280, 960);
    Draw(MakePicture(640, 480, false), true, 5);
    ExpectCovers(0, 32, 1280, 960);
    // 1025 * 1280 / 2560 is 512.5 and the expected height is 512; centred, the top is (1024 - 512)
    // / 2 = 256.
    Draw(MakePicture(2560, 1025, false), true, 5);
    ExpectCovers(0, 256, 1280, 512);
    Draw(MakePicture(2560, 1025, false), true, 9);
    ExpectCovers(0, 512, 1280, 512);
    // Here the height decides: 300 * 1024 / 1200 = 256 wide, and the right column starts at 1280 -
    // 256 = 1024.
    Draw(MakePicture(300, 1200, false), true, 6);
    ExpectCovers(1024, 0, 256, 1024);
}

TEST_F(PictureOnScreen, NineCellsAndNoneAtOwnSize) {
    const Picture p = MakePicture(100, 50, false);
    const int lefts[3] = {0, 590, 1180}, tops[3] = {0, 487, 974};
    for (int cell = 1; cell <= 9; ++cell) {
        SCOPED_TRACE(cell);
        Draw(p, false, cell);
        // Cells run row by row: cell 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, so left 1180 and
        // top 487.
        ExpectCovers(lefts[(cell - 1) % 3], tops[(cell - 1) / 3], 100, 50);
        EXPECT_EQ(At(lefts[(cell - 1) % 3] + 50, tops[(cell - 1) / 3] + 25), kPicture);
    }
    Draw(p, false, 0);
    ExpectCovers(0, 0, 100, 50);
}

TEST_F(PictureOnScreen, WiderThanTheScreenStartsLeftOfIt) {
    // The spare width is 1280 - 1283 = -3, halved toward zero to -1. Row 500 is inside the
    // picture, which spans rows 462 to 561.
    const Picture p = MakePicture(1283, 100, true);
    Draw(p, false, 5);  // left -1: column 1 at the screen's left edge
    EXPECT_EQ(At(0, 500), RGB(0, 255, 255));
    // This is column 1280 of the picture, still red; the magenta one, 1282, lies past the right
    // edge.
    EXPECT_EQ(At(1279, 500), kPicture);
    Draw(p, false, 6);  // left -3
    EXPECT_EQ(At(0, 500), RGB(255, 255, 255));
    EXPECT_EQ(At(1279, 500), RGB(255, 0, 255));
    Draw(p, false, 4);
    EXPECT_EQ(At(0, 500), RGB(0, 255, 0));
}

TEST_F(PictureOnScreen, EmptyPictureDrawsNothing) {
    for (bool fit : {false, true}) {
        // There is no bitmap and both sizes are 0, so fitting has no proportion to work from.
        Draw(Picture{}, fit, 5);
        EXPECT_EQ(At(640, 512), kGround);
        EXPECT_EQ(At(0, 0), kGround);
    }
}

}  // namespace
