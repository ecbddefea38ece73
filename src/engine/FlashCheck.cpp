/*
 * Copies chosen rows of a frame, and of what lies beneath it, into two memory bitmaps, then picks
 * the grid's columns out of them. ReadRows makes room through Fit before it copies, and Samples
 * reads the bitmap memory directly. Use one grid for both slots of a comparison: growing replaces
 * both bitmaps and loses their contents.
 */
#include "FlashCheck.h"

#include "../ui/Error.h"

#include <algorithm>

namespace engine {

FlashSampler::FlashSampler() {
    for (const Slot& s : slots_)
        if (!s.dc) throw ui::Error(resources::MessageId::OutOfSystemResources);
}

FlashSampler::~FlashSampler() {
    // A bitmap cannot be deleted while selected into a DC, so the original goes back before the
    // members are destroyed.
    for (Slot& s : slots_)
        if (s.original) SelectObject(s.dc.Get(), s.original);
}

void FlashSampler::Fit(const FlashGrid& grid) {
    const int rows = grid.Rows();
    if (grid.width <= capacityWidth_ && rows <= capacityRows_) return;
    // Neither side shrinks: room for 100 x 20 followed by a grid of 50 x 40 becomes 100 x 40.
    const int w = std::max(grid.width, capacityWidth_), h = std::max(rows, capacityRows_);
    for (Slot& s : slots_) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        ui::UniqueBitmap made(CreateDIBSection(s.dc.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!made) throw ui::Error(resources::MessageId::OutOfSystemResources);
        HGDIOBJ previous = SelectObject(s.dc.Get(), made.Get());
        // Only the first bitmap replaced is the DC's own; later ones are ours, and the assignment
        // below frees them once deselected.
        if (!s.original) s.original = previous;
        s.bitmap = std::move(made);
        s.bits = static_cast<std::uint32_t*>(bits);
    }
    capacityWidth_ = w;
    capacityRows_ = h;
}

void FlashSampler::ReadRows(HDC dc, int x, int y, const FlashGrid& grid, int slot) {
    Fit(grid);
    for (int r = 0; r < grid.Rows(); ++r) BitBlt(Rows(slot), 0, r, grid.width, 1, dc, x, y + grid.Y(r), SRCCOPY);
}

const std::uint8_t* FlashSampler::Samples(const FlashGrid& grid, int slot) {
    // GDI may still be holding back the copies, and the memory is read directly below.
    GdiFlush();
    const int cols = grid.Columns(), rows = grid.Rows();
    std::vector<std::uint32_t>& out = samples_[slot];
    out.assign(static_cast<std::size_t>(cols) * rows, 0);
    for (int r = 0; r < rows; ++r) {
        // Rows lie capacityWidth_ pixels apart, which can be more than the grid's width.
        const std::uint32_t* line = slots_[slot].bits + static_cast<std::size_t>(r) * capacityWidth_;
        for (int c = 0; c < cols; ++c) out[static_cast<std::size_t>(r) * cols + c] = line[grid.X(c)];
    }
    return reinterpret_cast<const std::uint8_t*>(out.data());
}

ViewField FieldOf(const Monitor& m) {
    return TenDegreeField(m.area.Width(), m.area.Height(), m.widthMm, m.heightMm, m.dpi);
}

}  // namespace engine
