// Flashing text on the real screen: Start and Stop, the frame tick, the text frame's placement,
// fitting, background and text file, all read back from the screen while the frame is up.
#include "../common/TestPictures.h"
#include "../common/TextFileCases.h"
#include "ProgramFixture.h"
#include "ScreenShot.h"

#include "dialogs/OptionsForm.h"
#include "dialogs/PictPositionForm.h"
#include "dialogs/TextPositionForm.h"
#include "dialogs/TextSettingsForm.h"
#include "engine/Flasher.h"
#include "engine/TextFile.h"
#include "ui/AnsiText.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace {

using namespace testing_support;
using engine::Rect;

// The text's size in a font made here, independently of the engine.
SIZE TextExtent(const std::wstring& text, int cellHeight, int weight = FW_NORMAL, bool italic = false) {
    // Destruction runs in reverse order of declaration, so the selection ends before the font
    // goes, and the font before the two device contexts. Keep that order: GDI will not delete a
    // font that is still selected.
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    ui::MemoryDC mem(screen.Get());
    LOGFONTW lf{};
    // A positive lfHeight asks for the height of the whole character cell, a negative one for the
    // character height without internal leading. Here it is the cell, so the cy that comes back
    // can be compared with the rows a frame covers.
    lf.lfHeight = cellHeight;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcscpy(lf.lfFaceName, L"Arial");
    ui::UniqueFont font(CreateFontIndirectW(&lf));
    ui::SelectObjectScope sel(mem.Get(), font.Get());
    SIZE s{};
    GetTextExtentPoint32W(mem.Get(), text.c_str(), static_cast<int>(text.size()), &s);
    return s;
}

// The fitting as described: up a pixel while narrower, then down a pixel while wider.
int DirectWalk(const std::wstring& text, int start, int screenWidth, int weight = FW_NORMAL) {
    // The text must not be empty: its width would stay 0 and the first loop would never end. If
    // height 50 gives 1910 and 51 gives 1930 on a screen 1920 wide, the walk climbs to 51 and
    // steps back to 50. A height that meets the width exactly is kept, since neither loop moves
    // it.
    int h = start;
    while (TextExtent(text, h, weight).cx < screenWidth) ++h;
    while (TextExtent(text, h, weight).cx > screenWidth) --h;
    // Measuring a new font at each step is slow but plain, which is the point: it is the yardstick
    // the engine's quicker search is held against.
    return h;
}

// Cuts an expected rectangle to what the screen can show, since ChangedArea only sees pixels that
// exist. On a 1920 × 1080 screen {-100, 0, 2020, 43} becomes {0, 0, 1920, 43}. One wholly outside
// becomes Rect{}, the same value ChangedArea gives for no change.
Rect OnScreen(Rect r) {
    Rect s{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    Rect c{std::max(r.left, s.left), std::max(r.top, s.top), std::min(r.right, s.right),
           std::min(r.bottom, s.bottom)};
    return c.Empty() ? Rect{} : c;
}

// Files on a share that has gone away.
struct UnreachableFiles : engine::TextFileCalls {
    // The last error has to be set before returning, as a failed CreateFileW would leave it:
    // ERROR_BAD_NETPATH is 53, the number the tests look for in "I/O error 53."
    HANDLE Open(LPCWSTR, DWORD, DWORD, DWORD, DWORD) override {
        SetLastError(ERROR_BAD_NETPATH);
        return INVALID_HANDLE_VALUE;
    }
};
using Flashing = FlashingTest;

// Only fills in the option window. A file set here counts from the next Start, so tests call it
// before the Click that starts flashing.
void UseFile(const std::wstring& path) {
    Program().textSettings->TextFileCheck.SetChecked(true);
    Program().textSettings->TextFileEdit.SetText(path);
}

// Tests take this count before a Start and again after the Stop; equal numbers mean that nothing
// made in between was left behind.
int Live(ui::HandleKind k) { return ui::LiveHandles(k); }

// Hands the engine the options a test sets and counts how often each kind is read.
class RecordingHost : public engine::FlashHost {
public:
    // Public so that a test can change them between ticks and see which change the engine picks
    // up.
    engine::StartOptions start;
    engine::FrameOptions frame;
    // Mutable because the two getters that count are const in the interface.
    mutable int startReads = 0, frameReads = 0;

    engine::StartOptions StartOptionsNow() const override {
        ++startReads;
        return start;
    }
    engine::FrameOptions FrameOptionsNow() const override {
        ++frameReads;
        return frame;
    }
    // With no timer behind these, no tick comes by itself: the test calls Tick and so knows
    // exactly how many frames were drawn.
    void EnableTicks(bool) override {}
    void NextTickIn(int) override {}
    void FlashingChanged(bool) override {}
};

TEST_F(Flashing, StartReadsItsOptionsOnceAndEveryTickReadsTheFrameOptionsAfresh) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    // Declared before the flasher, which is handed a reference to it, so it is still there when
    // the flasher is destroyed.
    RecordingHost host;
    host.start.textFileChosen = true;
    host.start.textFilePath = File("A\r\nB\r\n");
    // The program's own options serve as a base, so only the fields this test is about need
    // values.
    host.frame = Program().main->FrameOptionsNow();
    host.frame.intervalMs = 9999;
    host.frame.holdMs = 7;
    engine::Flasher flasher(host);
    // Stands in for the wait while the frame is up: it notes the length asked for and takes the
    // picture of the screen that the checks below read.
    flasherCalls.hold = [this](int ms) {
        holds.push_back(ms);
        during = CaptureScreen();
    };
    flasher.Start();
    EXPECT_EQ(host.startReads, 1);
    EXPECT_EQ(host.frameReads, 1) << "the method, the folder and the interval it begins with";
    // Asserted, since the rest of the test means nothing if Start fell back to the text box.
    ASSERT_TRUE(flasher.TextFromFile());
    // Changed between frames: the next frame sees the per-frame ones, no frame the Start ones.
    host.start.textFileChosen = false;
    // A value different from the 7 that Start saw, so a remembered option would show up in the
    // hold.
    host.frame.holdMs = 9;
    flasher.Tick();
    ASSERT_FALSE(holds.empty());
    EXPECT_EQ(holds.back(), 9);
    // Still the file, although the host now says otherwise: that choice belongs to Start.
    EXPECT_TRUE(flasher.TextFromFile());
    host.frame.content = engine::FrameContent::Picture;  // the white picture Start begins with
    flasher.Tick();
    ASSERT_EQ(flasher.FrameRects().size(), 1u);
    EXPECT_EQ(flasher.FrameRects()[0], (Rect{0, 0, W, H}));
    // Every pixel of the screen is white, so the count is the whole area and not just a large
    // number.
    EXPECT_EQ(CountPixels(during, 0xFFFFFF), W * H);
    EXPECT_EQ(host.startReads, 1);
    // One read at Start and one for each of the two ticks.
    EXPECT_EQ(host.frameReads, 3);
    flasher.Stop();
    EXPECT_FALSE(flasher.TextFileOpen());
    EXPECT_TRUE(CaptureScreen() == before);
}

TEST_F(Flashing, TheTextPositionListsGiveTheirPlacesAndNoPickIsTheTopLeft) {
    using engine::HorizontalPlace;
    using engine::VerticalPlace;
    // Both arrays are looked up with index + 1, so element 0 stands for index -1, nothing picked.
    // That is why Left and Top each appear twice at the front.
    const HorizontalPlace across[] = {HorizontalPlace::Left, HorizontalPlace::Left, HorizontalPlace::Centre,
                                      HorizontalPlace::Right, HorizontalPlace::ScreenWidth};
    const VerticalPlace down[] = {VerticalPlace::Top, VerticalPlace::Top, VerticalPlace::Centre, VerticalPlace::Bottom};
    for (int index = -1; index <= 3; ++index) {
        Program().textPosition->HAlignCB.SetItemIndex(index);
        EXPECT_EQ(Program().main->FrameOptionsNow().horizontal, across[index + 1]) << "index " << index;
        // The vertical list has one place fewer: index 3 would read down[4], past its four
        // elements.
        if (index > 2) continue;
        Program().textPosition->VAlignCB.SetItemIndex(index);
        EXPECT_EQ(Program().main->FrameOptionsNow().vertical, down[index + 1]) << "index " << index;
    }
}

TEST_F(Flashing, EveryPlacementDrawsTheTextCellWhereItBelongsAndRestoresTheScreen) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    const std::wstring text = Program().main->FrameTextEdit.Text();
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    // Measured once outside the loops, as the text and font stay the same for all twenty
    // placements.
    const SIZE plain = TextExtent(text, 43);
    // Found by the slow walk and not by asking the engine, so the two results are independent.
    const int fitted = DirectWalk(text, 43, W);
    const SIZE wide = TextExtent(text, fitted);
    // The values are list indexes: -1 is no pick, 0 left, 1 centre, 2 right, 3 stretched to the
    // screen's width. The vertical ones below follow the same scheme without the last.
    for (int g : {-1, 0, 1, 2, 3}) {
        for (int v : {-1, 0, 1, 2}) {
            Program().textPosition->HAlignCB.SetItemIndex(g);
            Program().textPosition->VAlignCB.SetItemIndex(v);
            SIZE s = g == 3 ? wide : plain;
            // The stretched text starts at 0 like the left one. When the text is wider than the
            // screen, centre and right give a negative x, which OnScreen cuts off below.
            int x = g == 1 ? (W - s.cx) / 2 : g == 2 ? W - s.cx : 0;
            int y = v == 1 ? (H - s.cy) / 2 : v == 2 ? H - s.cy : 0;
            Tick();
            ASSERT_FALSE(during.pixels.empty());
            // The background is red and the painted pattern holds no pure red, so every pixel of
            // the cell differs and the changed area is the cell itself, not merely the letters'
            // outline.
            EXPECT_EQ(ChangedArea(before, during), OnScreen({x, y, x + s.cx, y + s.cy}))
                << "horizontal " << g << ", vertical " << v;
            // Taken after the tick has returned, so it shows the restored screen, while during was
            // taken in the hold.
            EXPECT_TRUE(CaptureScreen() == before) << "restored exactly, " << g << " " << v;
        }
    }
    EXPECT_LE(wide.cx, W);
    // Together with the line above this pins the fitted height from both sides: it fits, and one
    // pixel more does not.
    EXPECT_GT(TextExtent(text, fitted + 1).cx, W) << "the fitted height is the largest that fits";
    EXPECT_GT(fitted, 43);
}

TEST_F(Flashing, FittedHeightMatchesTheOnePixelWalk) {
    // Through the engine's search with the real font, over texts and screen widths.
    const std::wstring texts[] = {L"Ab", L"Здесь должен быть ваш текст", std::wstring(30, L'x') ,
                                  L"iiii", L"W", std::wstring(300, L'e')};
    for (const auto& text : texts) {
        for (int W : {640, 1024, 1280, 1920}) {
            // The callback gives the engine real font widths, which hinting keeps from growing
            // evenly with the height; a search that assumed straight proportion would land beside
            // the walk's answer for some of these texts.
            engine::FitResult fit = engine::FitHeight(43, W, [&](int h) {
                SIZE s = TextExtent(text, h);
                return engine::TextSize{s.cx, s.cy};
            });
            EXPECT_EQ(fit.height, DirectWalk(text, 43, W)) << "length " << text.size() << ", W " << W;
        }
    }
    // And through a real frame: bold, at the screen's own width.
    Program().main->FontDialog.Font.style = ui::fsBold;
    // Two letters must grow very tall to fill the width, so the cell can reach below the screen;
    // OnScreen cuts the expected rectangle to match.
    Program().main->FrameTextEdit.SetText(L"Ab");
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    Click();
    Tick();
    const int W = GetSystemMetrics(SM_CXSCREEN);
    // The weight is given twice: bold letters are wider, so both the fitted height and the final
    // size have to be measured in bold.
    SIZE s = TextExtent(L"Ab", DirectWalk(L"Ab", 43, W, FW_BOLD), FW_BOLD);
    EXPECT_EQ(ChangedArea(before, during), OnScreen({0, 0, s.cx, s.cy}));
}

TEST_F(Flashing, BackgroundOnAndOffAndTheEmptyText) {
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->HAlignCB.SetItemIndex(1);
    Program().textPosition->VAlignCB.SetItemIndex(1);
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    Click();
    struct Case { const wchar_t* text; bool background; };
    // Both texts with and without a background; the empty one matters because it still has to draw
    // a cell.
    for (const Case c : {Case{L"Проба Н", true}, Case{L"Проба Н", false}, Case{L"", true}, Case{L"", false}}) {
        SCOPED_TRACE(testing::Message() << "background " << c.background << ", empty " << !*c.text);
        Program().main->FrameTextEdit.SetText(c.text);
        Program().textSettings->IsBackGroundCheck.SetChecked(c.background);
        Tick();
        // An empty text is expected to be drawn as a single space, so its cell is one space wide
        // and as tall as any other.
        SIZE s = TextExtent(*c.text ? c.text : L" ", 43);
        // The right and bottom edges add the full size to the halved start, so an odd remainder
        // does not shorten the cell: a 101-wide text on 1920 starts at 909 and ends at 1010.
        Rect cell = OnScreen({(W - s.cx) / 2, (H - s.cy) / 2, (W - s.cx) / 2 + s.cx, (H - s.cy) / 2 + s.cy});
        Rect changed = ChangedArea(before, during);
        int red = CountPixels(during, AsShot(kRed));
        if (c.background) {
            EXPECT_EQ(changed, cell);
            // The letters cover part of the red, so the exact count is unknown, but their strokes
            // take less than half of the cell.
            EXPECT_GT(red, cell.Width() * cell.Height() / 2);
        } else {
            EXPECT_EQ(red, 0) << "transparent: no background colour";
            if (*c.text) {
                EXPECT_FALSE(changed.Empty());
                // Without a background only the ink changes pixels, and it may lie anywhere inside
                // the cell, so the edges are bounds and not exact values.
                EXPECT_GE(changed.left, cell.left);
                EXPECT_LE(changed.right, cell.right);
            } else {
                EXPECT_TRUE(changed.Empty()) << "a space on no background shows nothing";
            }
        }
        EXPECT_TRUE(CaptureScreen() == before);
    }
    // A system colour as the background is drawn as its colour.
    Program().main->FrameTextEdit.SetText(L"");
    Program().textSettings->IsBackGroundCheck.SetChecked(true);
    Program().textSettings->ColorShape.SetBrushColor(ui::kSystemColorFlag | COLOR_HIGHLIGHT);
    Tick();
    SIZE s = TextExtent(L" ", 43);
    // A space has no ink, so the entire cell must be the highlight colour and the count is exact.
    EXPECT_EQ(CountPixels(during, AsShot(GetSysColor(COLOR_HIGHLIGHT))), s.cx * s.cy);
}

TEST_F(Flashing, TheFontsColourAndStylesReachTheScreen) {
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    Program().textSettings->IsBackGroundCheck.SetChecked(false);
    Program().main->FrameTextEdit.SetText(L"Шрифт");
    Click();
    struct Case { std::uint8_t style; int weight; bool italic; };
    for (const Case c : {Case{0, FW_NORMAL, false}, Case{ui::fsBold, FW_BOLD, false},
                         Case{ui::fsItalic, FW_NORMAL, true}}) {
        // Replacing the whole description between ticks, with flashing on, also checks that the
        // font is taken afresh for each frame.
        Program().main->FontDialog.Font =
            ui::FontDesc{L"Arial", -43, ui::kSystemColorFlag | COLOR_HIGHLIGHT, c.style, 1};
        Program().textSettings->IsBackGroundCheck.SetChecked(true);
        Program().textSettings->ColorShape.SetBrushColor(kRed);
        Tick();
        // Weight and slant change the widths, so each case is measured with its own; a style that
        // failed to reach the screen would generally give another cell.
        SIZE s = TextExtent(L"Шрифт", 43, c.weight, c.italic);
        EXPECT_EQ(ChangedArea(before, during), (Rect{0, 0, s.cx, s.cy})) << "style " << int(c.style);
        EXPECT_GT(CountPixels(during, AsShot(GetSysColor(COLOR_HIGHLIGHT))), 50) << "a system colour resolved";
    }
    // Underline and strike-out: a solid line of the text's colour across the text.
    for (std::uint8_t style : {ui::fsUnderline, ui::fsStrikeOut}) {
        // The text below is all spaces, so the only blue on the screen comes from the line being
        // looked for.
        Program().main->FontDialog.Font = ui::FontDesc{L"Arial", -43, RGB(0, 0, 255), style, 1};
        Program().main->FrameTextEdit.SetText(L"                ");
        Program().textSettings->IsBackGroundCheck.SetChecked(false);
        Tick();
        SIZE s = TextExtent(Program().main->FrameTextEdit.Text(), 43);
        int bestRow = -1;
        for (int y = 0; y < s.cy; ++y) {
            int n = 0;
            for (int x = 0; x < s.cx; ++x) n += during.At(x, y) == AsShot(RGB(0, 0, 255));
            // A row counts when nine tenths of it is blue, and the lowest such row wins. For a
            // width of 192 that takes 172 pixels, since 192 * 9 / 10 rounds down.
            if (n >= s.cx * 9 / 10) bestRow = y;
        }
        EXPECT_GE(bestRow, 0) << "style " << int(style);
        // The two limits overlap on purpose: an underline must lie in the lower half, a strike-out
        // only above the lowest quarter, as its exact row depends on the font.
        if (style == ui::fsUnderline) EXPECT_GT(bestRow, s.cy / 2);
        else EXPECT_LT(bestRow, s.cy * 3 / 4);
    }
}

TEST_F(Flashing, TextFileLinesThroughTheRealFile) {
    const auto& cases = FileCases();
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    // What each text looks like on the screen, drawn from the main window's text box.
    std::map<std::u16string, ScreenShot> looks;
    Click();
    // Each distinct line is drawn once and kept, however many cases share it. All of this is done
    // before any file is used, so the reference pictures owe nothing to the file reader.
    for (const auto& c : cases)
        for (const auto& line : c.frames)
            if (!looks.count(line)) {
                // Both character types are 16 bits wide on Windows, so copying unit by unit keeps
                // the text, surrogate pairs included.
                Program().main->FrameTextEdit.SetText(std::wstring(line.begin(), line.end()));
                Tick();
                looks[line] = during;
            }
    Click();
    // The cases are raw bytes, and which letters they stand for depends on this code page; with
    // another one every comparison below would be meaningless.
    ASSERT_EQ(GetACP(), 1251u) << "the tests run with the Russian code page";
    // None of the file's frames should look like this, so a frame taken from the text box by
    // mistake is noticed.
    Program().main->FrameTextEdit.SetText(L"не из файла");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(File(c.bytes));
        Click();
        // Without this check a file that was not opened would show as a row of wrong pictures
        // instead of its real cause.
        ASSERT_TRUE(Program().main->Flasher.TextFromFile());
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Tick();
            EXPECT_TRUE(during == looks[c.frames[i]]) << "frame " << i << " should show \""
                                                      << ui::ToAnsi(std::wstring(c.frames[i].begin(), c.frames[i].end())) << "\"";
        }
        Click();
    }
}

TEST_F(Flashing, MissingFileOrFolderUsesTheTextBoxAndTheFileIsTakenAtStart) {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    // The second path is the temporary folder itself, which exists but cannot be read as a text
    // file.
    for (const std::wstring& path : {std::wstring(dir) + L"no-such-file.txt", std::wstring(dir)}) {
        UseFile(path);
        Click();
        EXPECT_TRUE(Program().main->Flasher.Running());
        EXPECT_FALSE(Program().main->Flasher.TextFromFile());
        Click();
    }
    // The file is read from the start and shared for reading only while flashing is on.
    std::wstring path = File("A\r\nB\r\nC\r\n");
    UseFile(path);
    Click();
    // The share mode must allow for the handle already open as well: leaving out FILE_SHARE_READ
    // would make this fail because of the flasher's own reading.
    HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "others may read";
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
    // This side shares everything it needs to, so a refusal can only come from what the flasher's
    // handle does not share.
    HANDLE writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "others may not write";
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Deleting needs every open handle to share deletion, which a handle shared for reading only
    // does not.
    EXPECT_FALSE(DeleteFileW(path.c_str()));
    // Unchecking the box while flashing changes nothing until the next Start.
    Program().textSettings->TextFileCheck.SetChecked(false);
    Tick();
    EXPECT_FALSE(during.pixels.empty()) << "the frame came";
    EXPECT_TRUE(Program().main->Flasher.TextFileOpen());
    Click();
    EXPECT_FALSE(Program().main->Flasher.TextFileOpen());
}

TEST_F(Flashing, StartStopStartReopensTheFileAtItsFirstLine) {
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    Click();
    Program().main->FrameTextEdit.SetText(L"A");
    Tick();
    // The reference for the first line, drawn from the text box while no file is in use.
    ScreenShot a = during;
    Click();
    UseFile(File("A\r\nB\r\nC\r\n"));
    // Counted after the first full round, so anything the program makes once and keeps is already
    // in the numbers.
    int gdi = Live(ui::HandleKind::Gdi), kernel = Live(ui::HandleKind::Kernel);
    Click();
    Tick();
    EXPECT_TRUE(during == a);
    Tick();
    // The second line differs from the first; otherwise the equality after the restart would prove
    // nothing.
    EXPECT_FALSE(during == a);
    Click();
    EXPECT_EQ(Live(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(Live(ui::HandleKind::Kernel), kernel);
    Click();
    Tick();
    EXPECT_TRUE(during == a) << "the second Start begins at the first line again";
}

TEST_F(Flashing, StopBeforeTheFirstTickLeavesTheScreenAndGivesEverythingBack) {
    UseFile(File("A\r\n"));
    int gdi = Live(ui::HandleKind::Gdi), kernel = Live(ui::HandleKind::Kernel);
    Click();
    EXPECT_EQ(Program().main->StartButton.Text(), L"Стоп");
    EXPECT_TRUE(Program().main->MainTimer.Enabled());
    // These two make sure that Start really took handles of both kinds, so that the equal counts
    // after Stop mean they were returned.
    EXPECT_GT(Live(ui::HandleKind::Gdi), gdi);
    EXPECT_GT(Live(ui::HandleKind::Kernel), kernel);
    Click();
    EXPECT_FALSE(Program().main->Flasher.Running());
    EXPECT_EQ(Program().main->StartButton.Text(), L"Старт");
    EXPECT_FALSE(Program().main->MainTimer.Enabled());
    // The handles are also expected to be cleared, not just released, so that no later call can
    // use a stale one.
    EXPECT_FALSE(Program().main->Flasher.ScreenDC() || Program().main->Flasher.FramePicture());
    EXPECT_EQ(Live(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(Live(ui::HandleKind::Kernel), kernel);
    EXPECT_TRUE(CaptureScreen() == before);
}

TEST_F(Flashing, AFailedStartGivesBackEverythingItMade) {
    std::wstring locked = File("A\r\n");
    struct Case {
        const char* name;
        std::function<void()> arrange, undo;
        std::wstring error;
    };
    HANDLE holder = INVALID_HANDLE_VALUE;
    std::wstring plain = File("B\r\n");
    NoTimersLeft none;
    std::optional<ui::ScopedCalls<ui::TimerCalls>> noTimers;
    const Case cases[] = {
        {"text file held open for writing elsewhere",
         [&] {
             UseFile(locked);
             holder = CreateFileW(locked.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
         },
         [&] { CloseHandle(holder); },
         L"I/O error 32: текстовый файл «" + locked.substr(dir.size()) + L"» в папке " + dir +
             L". Закройте его в программе, которая держит его открытым, или снимите флажок «Брать текст из файла»."},
        {"no timer left, with a text file open",
         [&] { UseFile(plain); noTimers.emplace(none); },
         [&] { noTimers.reset(); }, L"Not enough timers available."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        int gdi = Live(ui::HandleKind::Gdi), kernel = Live(ui::HandleKind::Kernel);
        Click();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.error);
        errors.clear();
        EXPECT_FALSE(Program().main->Flasher.Running());
        EXPECT_EQ(Program().main->StartButton.Text(), L"Старт");
        EXPECT_FALSE(Program().main->MainTimer.Enabled());
        EXPECT_FALSE(Program().main->Flasher.ScreenDC() || Program().main->Flasher.FramePicture());
        EXPECT_FALSE(Program().main->Flasher.TextFileOpen());
        EXPECT_EQ(Live(ui::HandleKind::Gdi), gdi);
        EXPECT_EQ(Live(ui::HandleKind::Kernel), kernel);
        c.undo();
        // A later click starts afresh.
        Click();
        EXPECT_TRUE(Program().main->Flasher.Running());
        Click();
    }
    // The file that Start had opened is closed again: it can be written now.
    HANDLE w = CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(w, INVALID_HANDLE_VALUE);
    if (w != INVALID_HANDLE_VALUE) CloseHandle(w);
}

TEST_F(Flashing, TheHoldIsTheDurationBoxKeptWithinItsRange) {
    // In turn, as typed: out of the range is held at its nearest end; no number reads as the least.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"40", 40}, {L"1", 1},   {L"250", 250}, {L"-5", 1}, {L"5000", 250}, {L"7", 7},
        {L"0", 1},   {L"251", 250}, {L"", 1},      {L"-", 1},    {L"+", 1},      {L"249", 249},
    };
    // Flashing starts once and stays on, so every value below is picked up by the next frame
    // without a new Start.
    Click();
    for (const auto& [text, ms] : cases) {
        // Typed while the box has the focus, so the box has not brought it into range.
        SetWindowTextW(Program().main->DurationEdit.Handle(), text);
        // Cleared each round, so the single entry checked below belongs to this value: "5000"
        // gives 250, "-5" gives 1, and an empty box gives 1.
        holds.clear();
        Tick();
        ASSERT_EQ(holds.size(), 1u);
        EXPECT_EQ(holds[0], ms) << "text length " << wcslen(text);
    }
}

// The text file as a share that goes away and comes back, or a file deleted and put back: while
// `gone`, every open fails as the system fails it.
struct FilesThatGo : engine::TextFileCalls {
    DWORD gone = 0;  // the system's code, 0 while the file is there
    HANDLE Open(LPCWSTR path, DWORD access, DWORD share, DWORD disposition, DWORD flags) override {
        if (!gone) return engine::TextFileCalls::System().Open(path, access, share, disposition, flags);
        SetLastError(gone);
        return INVALID_HANDLE_VALUE;
    }
};

TEST_F(Flashing, AWordListThatGoesIsToldOnceTheTypedTextFlashesAndItsLinesComeBackWithIt) {
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().main->FrameTextEdit.SetText(L"typed");
    const std::wstring words = File("A\r\nBB\r\n");
    UseFile(words);
    FilesThatGo files;
    ui::ScopedCalls<engine::TextFileCalls> seam(files);
    Click();
    const ScreenShot a = Frame();
    const ScreenShot b = Frame();  // the last line; the file is opened again after it
    EXPECT_FALSE(a == b);
    for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_BAD_NETPATH}) {
        SCOPED_TRACE(code);
        files.gone = code;
        // Open still: its lines go on to the last, after which it cannot be opened again.
        EXPECT_TRUE(Frame() == a);
        EXPECT_TRUE(Frame() == b);
        holds.clear();
        std::vector<ScreenShot> meanwhile;
        for (int i = 0; i < 4; ++i) meanwhile.push_back(Frame());
        EXPECT_EQ(holds.size(), 4u) << "every frame comes";
        for (const ScreenShot& shot : meanwhile) {
            EXPECT_FALSE(shot == a || shot == b) << "the typed text in place of the lines";
            EXPECT_TRUE(shot == meanwhile[0]);
        }
        files.gone = 0;
        EXPECT_TRUE(Frame() == a) << "back at the file's first line";
        EXPECT_TRUE(Frame() == b);
    }
    // Told once for the file, whatever failed and however often: its words, its name and folder.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], L"File not found: текстовый файл «file1.txt» в папке " + dir +
                             L". Пока его нельзя прочитать, показывается текст из главного окна; когда файл "
                             L"появится снова, строки опять берутся из него.");
    errors.clear();
    EXPECT_TRUE(CaptureScreen() == before);
    // A new Start tells it again.
    Click();
    Click();
    files.gone = ERROR_FILE_NOT_FOUND;
    Tick();
    Tick();
    EXPECT_EQ(TakeErrors().size(), 1u);
    Click();
    EXPECT_FALSE(Program().main->Flasher.Running()) << "Stop completes";
}

TEST_F(Flashing, FaultsMetUnderAnOpenBoxWaitForItAndNoBoxOpensInsideAFrame) {
    UseFile(File("A\r\n"));
    const std::wstring bad = dir + L"bad.bmp";
    WriteBytes(bad, "XY", 2);
    Program().main->PictPathEdit.SetText(bad);  // not loaded while the text is chosen
    Click();
    ASSERT_TRUE(Program().main->Flasher.Running());
    EXPECT_TRUE(errors.empty());
    FilesThatGo files;
    files.gone = ERROR_BAD_NETPATH;
    ui::ScopedCalls<engine::TextFileCalls> seam(files);
    // The error box runs a message loop, in which further ticks come: the hook stands in for it.
    // Under the first box the user switches to the picture, which cannot be loaded.
    int open = 0, mostOpen = 0, nested = 0;
    bool inFrame = false;
    ErrorBoxTaken box([&](const std::wstring& text) {
        errors.push_back(text);
        inFrame = inFrame || Program().main->Flasher.InFrame();
        mostOpen = std::max(mostOpen, ++open);
        Program().main->PictRB.SetChecked(true);
        for (; nested < 3; ++nested) Tick();
        --open;
    });
    Tick();
    EXPECT_EQ(nested, 3);
    ASSERT_EQ(errors.size(), 2u) << "the second fault waited for the first box";
    EXPECT_EQ(errors[0].rfind(L"I/O error 53: текстовый файл «file1.txt»", 0), 0u) << testing::PrintToString(errors[0]);
    EXPECT_EQ(errors[1].rfind(L"Stream read error: изображение «bad.bmp» в папке " + dir, 0), 0u)
        << testing::PrintToString(errors[1]);
    EXPECT_EQ(mostOpen, 1) << "never two boxes at once";
    EXPECT_FALSE(inFrame) << "no box inside a frame";
    holds.clear();
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_TRUE(holds.empty()) << "the picture frames are skipped";
    Program().main->TextRB.SetChecked(true);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(holds.size(), 3u) << "the typed text flashes";
    EXPECT_EQ(errors.size(), 2u) << "lasting faults are told once a Start";
    errors.clear();
}

TEST_F(Flashing, ChangesInTheOptionWindowsCountAtTheNextFrame) {
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Click();
    Tick();
    Rect left = ChangedArea(before, during);
    // A pick in the list as the user makes it: the list changes and tells its window.
    HWND list = Program().textPosition->HAlignCB.Handle();
    SendMessageW(list, CB_SETCURSEL, 2, 0);
    SendMessageW(Program().textPosition->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    Tick();
    Rect right = ChangedArea(before, during);
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(right.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(right.Width(), left.Width());
    Program().textSettings->IsBackGroundCheck.SetChecked(false);
    Program().textSettings->ColorShape.SetBrushColor(RGB(0, 255, 0));
    Tick();
    EXPECT_EQ(CountPixels(during, AsShot(RGB(0, 255, 0))), 0);
    Program().textSettings->IsBackGroundCheck.SetChecked(true);
    Tick();
    EXPECT_GT(CountPixels(during, AsShot(RGB(0, 255, 0))), 100);
    // A picture frame with no picture: a white rectangle the screen's size.
    Program().main->PictRB.SetChecked(true);
    Tick();
    EXPECT_EQ(CountPixels(during, 0xFFFFFF), during.width * during.height);
    EXPECT_TRUE(CaptureScreen() == before);
}

}  // namespace

namespace {

// The text-file line or the text box as drawn from the first `n` characters of `line`.
std::wstring Prefix(const std::wstring& line, size_t n) { return line.substr(0, n); }

TEST_F(Flashing, LinesOfAHundredThousandCharactersDrawWhatTheScreenShows) {
    // The phrase is 15 characters long, so the loop stops at 6667 copies, 100005 characters, and
    // the resize below cuts the last five.
    std::wstring longLine;
    while (longLine.size() < 100000) longLine += L"Кадр за кадром ";
    longLine.resize(100000);
    std::string longAnsi(longLine.size(), '\0');
    // Code page 1251 uses one byte for each character, so the buffer sized by the character count
    // fits exactly. The length is passed in, so no terminator is written.
    WideCharToMultiByte(1251, 0, longLine.data(), static_cast<int>(longLine.size()), longAnsi.data(),
                        static_cast<int>(longAnsi.size()), nullptr, nullptr);
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(1);
    // What the screen shows of it: the part a shorter line also shows, left aligned.
    Click();
    std::map<std::wstring, ScreenShot> looks;
    // Three thousand characters already run far past the right edge at this font size, so the
    // longer line looks the same on the screen and can be compared with this picture.
    for (const std::wstring& text : {std::wstring(L"A"), std::wstring(L"B"), Prefix(longLine, 3000)}) {
        Program().main->FrameTextEdit.SetText(text);
        Tick();
        looks[text] = during;
    }
    Program().main->FrameTextEdit.SetText(longLine);
    Tick();
    EXPECT_TRUE(during == looks[Prefix(longLine, 3000)]) << "the text box's long text";
    EXPECT_TRUE(CaptureScreen() == before);
    // Centred and stretched to the screen's width, it still comes and goes.
    for (int g : {1, 3}) {
        // Here no reference picture exists: the centred text shows its middle, and the stretched
        // one is shrunk far below its normal height. Only its coming and going is checked.
        Program().textPosition->HAlignCB.SetItemIndex(g);
        Tick();
        EXPECT_FALSE(ChangedArea(before, during).Empty()) << "alignment " << g;
        EXPECT_TRUE(CaptureScreen() == before) << "alignment " << g;
    }
    Click();
    // The same line among short ones in a text file.
    Program().textPosition->HAlignCB.SetItemIndex(0);
    UseFile(File("A\r\n" + longAnsi + "\r\nB\r\n"));
    Click();
    // The last entry is the first line again, which shows that the file starts over after its end
    // even with the long line in it.
    for (const std::wstring& expected : {std::wstring(L"A"), Prefix(longLine, 3000), std::wstring(L"B"),
                                         std::wstring(L"A")}) {
        Tick();
        EXPECT_TRUE(during == looks[expected]) << "a frame of " << expected.size() << " characters";
    }
    EXPECT_TRUE(Program().main->Flasher.Running()) << "flashing goes on past the long line";
}

// Monitors as the system might report them, laid over the one real screen.
std::vector<engine::Monitor> Halves(int dpiRight) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    // Only the right half's density varies. The halves share the edge W / 2 without overlapping,
    // and on an odd width the right one is a pixel wider, which is why tests use W - half for it.
    return {{{0, 0, W / 2, H}, 96, true}, {{W / 2, 0, W, H}, dpiRight, false}};
}

TEST_F(Flashing, EveryMonitorGetsAFramePlacedAndClippedByItsOwnSize) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    flasherCalls.monitors = [](bool) { return Halves(192); };
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().main->FrameTextEdit.SetText(L"Кадр");
    Program().textPosition->HAlignCB.SetItemIndex(1);
    Program().textPosition->VAlignCB.SetItemIndex(1);
    Program().options->PrimaryMonitorRB.SetChecked(false);
    Program().options->AllMonitorsRB.SetChecked(true);
    Click();
    Tick();
    const SIZE small = TextExtent(L"Кадр", 43), large = TextExtent(L"Кадр", 86);
    ScreenShot left = before, right = before;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) (x < W / 2 ? left : right).pixels[size_t(y) * W + x] = during.At(x, y);
    const int half = W / 2;
    EXPECT_EQ(ChangedArea(before, left), (Rect{(half - small.cx) / 2, (H - small.cy) / 2,
                                               (half - small.cx) / 2 + small.cx, (H - small.cy) / 2 + small.cy}));
    EXPECT_EQ(ChangedArea(before, right), (Rect{half + (W - half - large.cx) / 2, (H - large.cy) / 2,
                                                half + (W - half - large.cx) / 2 + large.cx,
                                                (H - large.cy) / 2 + large.cy}))
        << "twice the density: twice the font";
    EXPECT_EQ(Program().main->Flasher.FrameRects().size(), 2u);
    EXPECT_TRUE(CaptureScreen() == before);
    // The screen-sized white picture fitted into each half: half as high, centred in it.
    Program().main->PictRB.SetChecked(true);
    Program().pictPosition->FitToScreenRB.SetChecked(true);
    Program().pictPosition->OwnSizeRB.SetChecked(false);
    Tick();
    const Rect leftPicture{0, (H - H / 2) / 2, W / 2, (H - H / 2) / 2 + H / 2};
    EXPECT_EQ(CountPixels(during, 0xFFFFFF), 2 * (W / 2) * (H / 2)) << "one in each half";
    flasherCalls.monitors = [](bool) { return std::vector<engine::Monitor>{Halves(96)[0]}; };
    DisplayChanged();
    Tick();
    EXPECT_EQ(ChangedArea(before, during), leftPicture) << "a monitor removed while flashing";
    EXPECT_TRUE(CaptureScreen() == before);
    Click();
    // A Start wants a picture to show: the white one, now from a file of the screen's size.
    const testpict::Bytes white = testpict::MakeBmp(testpict::Pattern(W, H, {0xFFFFFF}), {});
    const std::wstring whiteFile = dir + L"white.bmp";
    WriteBytes(whiteFile, white.data(), white.size());
    Program().main->PictPathEdit.SetText(whiteFile);
    // Only the primary one unless every monitor is chosen.
    Program().options->AllMonitorsRB.SetChecked(false);
    Program().options->PrimaryMonitorRB.SetChecked(true);
    flasherCalls.monitors = [](bool) { return Halves(96); };
    Click();
    Tick();
    EXPECT_EQ(ChangedArea(before, during), leftPicture);
    EXPECT_EQ(Program().main->Flasher.FrameRects().size(), 1u);
}

TEST_F(Flashing, AScreenThatChangesSizeWhileFlashingIsFollowedAndPaintedBack) {
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    Program().textPosition->HAlignCB.SetItemIndex(2);
    Program().textPosition->VAlignCB.SetItemIndex(2);
    Click();
    const SIZE s = TextExtent(Program().main->FrameTextEdit.Text(), 43);
    struct Case { int w, h; };
    // Smaller, then as large as at Start: the copy made at Start serves every frame.
    for (const Case c : {Case{800, 600}, Case{W, H}}) {
        // Captures by value, since the function is kept beyond this turn of the loop.
        flasherCalls.monitors = [c](bool) {
            return std::vector<engine::Monitor>{{{0, 0, c.w, c.h}, 96, true}};
        };
        DisplayChanged();
        Tick();
        // Placed at the bottom right, so the frame's position depends on both dimensions of the
        // size reported: at 800 × 600 it must end at exactly 800 and 600, well inside the real
        // screen.
        EXPECT_EQ(ChangedArea(before, during), (Rect{c.w - s.cx, c.h - s.cy, c.w, c.h})) << c.w;
        EXPECT_TRUE(CaptureScreen() == before) << c.w;
    }
    EXPECT_EQ(Program().main->Flasher.SavedCopiesMade(), 1) << "made at Start, none made by a tick";
    // A screen grown wider than at Start: the copy grows once, then serves again. The frame
    // beyond the real screen is clipped by the system; the restore still paints back exactly.
    Program().textPosition->HAlignCB.SetItemIndex(0);
    Program().textPosition->VAlignCB.SetItemIndex(0);
    // Wide letters and many of them, so the frame outgrows the real screen's width and needs more
    // room than the copy made at Start has.
    Program().main->FrameTextEdit.SetText(std::wstring(200, L'Ш'));
    flasherCalls.monitors = [W, H](bool) {
        return std::vector<engine::Monitor>{{{0, 0, W + 4000, H}, 96, true}};
    };
    DisplayChanged();
    // Three ticks, so that a copy made anew for every frame would show in the count below.
    for (int i = 0; i < 3; ++i) {
        Tick();
        EXPECT_TRUE(CaptureScreen() == before);
    }
    EXPECT_GT(Program().main->Flasher.FrameRects()[0].Width(), W);
    // The one from Start and the single larger one.
    EXPECT_EQ(Program().main->Flasher.SavedCopiesMade(), 2);
    Program().main->FrameTextEdit.SetText(L"Здесь должен быть ваш текст");
    flasherCalls.monitors = [W, H](bool) {
        return std::vector<engine::Monitor>{{{0, 0, W, H}, 96, true}};
    };
    DisplayChanged();
    // Stretched to the width, the text is the same at any density.
    Program().textPosition->HAlignCB.SetItemIndex(3);
    Tick();
    const Rect stretched = ChangedArea(before, during);
    // Twice the density doubles the starting font, but the fitting brings the text to the same
    // width, so the area must not change.
    flasherCalls.monitors = [W, H](bool) {
        return std::vector<engine::Monitor>{{{0, 0, W, H}, 192, true}};
    };
    DisplayChanged();
    Tick();
    EXPECT_EQ(ChangedArea(before, during), stretched);
    EXPECT_TRUE(CaptureScreen() == before);
}

// Another thread's look at the screen, well inside a 250 ms hold.
DWORD WINAPI LookMidHold(void* shot) {
    // Counted from the thread's start, just before the tick, this falls near the middle of the
    // hold and leaves room on both sides for a slow start or a slow capture.
    Sleep(120);
    *static_cast<ScreenShot*>(shot) = CaptureScreen();
    return 0;
}

TEST_F(Flashing, StopClickedDuringARealHoldComesAfterTheRestore) {
    Program().textSettings->ColorShape.SetBrushColor(kRed);
    // The longest hold the box allows, which gives the other thread the most time.
    Program().main->DurationEdit.SetValue(250);
    Click();
    // A real wait in place of the recording one: it blocks this thread as in normal running, so
    // during is not filled here and the other thread has to take the picture.
    flasherCalls.hold = [](int ms) { Sleep(static_cast<DWORD>(ms)); };
    // The click waits in the queue while the hold blocks the thread; another thread looks at
    // the screen meanwhile.
    PostMessageW(Program().main->StartButton.Handle(), BM_CLICK, 0, 0);
    // Outlives the test, so a look that comes late never writes into a test that has given up.
    static ScreenShot midHold;
    // Started before the tick, because the tick does not return until the hold is over.
    ui::UniqueKernelObject looker(CreateThread(nullptr, 0, &LookMidHold, &midHold, 0, nullptr));
    ASSERT_TRUE(looker);
    Program().main->MainTimerTimer();
    // The shot may be read only once the thread has ended; the wait has a limit so that a stuck
    // thread fails the test instead of hanging it.
    ASSERT_EQ(WaitForSingleObject(looker.Get(), 20000), WAIT_OBJECT_0) << "the look at the screen did not end";
    looker.Reset();
    EXPECT_GT(CountPixels(midHold, AsShot(kRed)), 100) << "the frame was up during the hold";
    // The posted click is still in the queue: the tick must not handle messages on its way, or
    // Stop would run in the middle of a frame.
    EXPECT_TRUE(Program().main->Flasher.Running());
    // Only here is the click taken from the queue, after the tick has restored the screen.
    Pump();
    EXPECT_FALSE(Program().main->Flasher.Running()) << "the click came after the tick";
    EXPECT_TRUE(CaptureScreen() == before);
}

}  // namespace
