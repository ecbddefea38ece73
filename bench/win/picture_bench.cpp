// Under Wine: the time to load a JPEG file at full size into a bitmap, and the time of one fitted
// picture frame's copy onto the screen. picture_bench FILE [RUNS]; medians in milliseconds.
#include "engine/PictureLoad.h"

#include "../MedianTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const int runs = argc > 2 ? _wtoi(argv[2]) : 7;
    engine::Picture picture;
    const double load = MedianMs(runs, [&] { picture = engine::LoadJpegPicture(argv[1]); });
    const int W = GetSystemMetrics(SM_CXSCREEN), H = GetSystemMetrics(SM_CYSCREEN);
    const engine::PictureCell centre{engine::CellColumn::Centre, engine::CellRow::Centre};
    const engine::PictureRect where = engine::PlacePicture(picture.width, picture.height, W, H, true, centre);
    ui::WindowDC screen(nullptr, ui::DcArea::WholeWindow);
    const double draw = MedianMs(4 * runs, [&] {
        engine::DrawPicture(screen.Get(), picture, where, false, {0, 0, W, H}, {});
        GdiFlush();
    });
    std::printf("%dx%d: load %.1f ms; fitted draw onto %dx%d (%dx%d at %d,%d) %.1f ms\n", picture.width,
                picture.height, load, W, H, where.width, where.height, where.left, where.top, draw);
    return 0;
}
