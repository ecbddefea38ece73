// Under Wine: the time to load a JPEG file into a bitmap at its full size and at the size it is
// drawn fitted to the screen, and the time of one fitted picture frame's copy onto the screen
// from each. picture_bench FILE [RUNS]; medians in milliseconds.
#include "engine/FrameDrawing.h"
#include "engine/PictureLoad.h"

#include "../MedianTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const int runs = argc > 2 ? _wtoi(argv[2]) : 7;
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    engine::PictureDrawing drawing;
    drawing.monitors = {engine::Monitor{{0, 0, W, H}, 96, true}};
    drawing.fitToScreen = true;
    engine::Picture full, drawn;
    const double loadFull = MedianMs(runs, [&] { full = engine::LoadJpegPicture(argv[1]); });
    const double loadDrawn = MedianMs(runs, [&] { drawn = engine::LoadPicture(argv[1], engine::PictureKind::Jpeg, &drawing); });
    const engine::PictureCell centre{engine::CellColumn::Centre, engine::CellRow::Centre};
    const engine::PictureRect where = engine::PlacePicture(full.width, full.height, W, H, true, centre);
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    auto drawMs = [&](const engine::Picture& picture) {
        return MedianMs(4 * runs, [&] {
            engine::DrawPicture(screen.Get(), picture, where, false, {0, 0, W, H}, {});
            GdiFlush();
        });
    };
    const double drawFull = drawMs(full), drawDrawn = drawMs(drawn);
    std::printf("%dx%d fitted to %dx%d (%dx%d): load full %.1f ms, at drawn size %dx%d %.1f ms; "
                "copy to screen from full %.1f ms, from drawn size %.1f ms\n",
                full.width, full.height, W, H, where.width, where.height, loadFull, drawn.pixelWidth,
                drawn.pixelHeight, loadDrawn, drawFull, drawDrawn);
    return 0;
}
