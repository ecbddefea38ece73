#include "FlashCheck.h"

#include "../ui/Error.h"

#include <algorithm>

namespace engine {

FlashSampler::FlashSampler() {
    if (!dc_) throw ui::Error(resources::MessageId::OutOfSystemResources);
}

FlashSampler::~FlashSampler() {
    if (original_) SelectObject(dc_.Get(), original_);
}

const std::uint8_t* FlashSampler::Read(HDC dc, int x, int y, const FlashGrid& grid, int slot) {
    const int cols = grid.Columns(), rows = grid.Rows();
    std::vector<std::uint32_t>& out = samples_[slot & 1];
    out.assign(static_cast<std::size_t>(cols) * rows, 0);
    if (cols == 0 || rows == 0) return reinterpret_cast<const std::uint8_t*>(out.data());
    if (grid.width > capacityWidth_ || rows > capacityRows_) {
        const int w = std::max(grid.width, capacityWidth_), h = std::max(rows, capacityRows_);
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        ui::UniqueBitmap made(CreateDIBSection(dc_.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!made) throw ui::Error(resources::MessageId::OutOfSystemResources);
        HGDIOBJ previous = SelectObject(dc_.Get(), made.Get());
        if (!original_) original_ = previous;
        rows_ = std::move(made);
        bits_ = static_cast<std::uint32_t*>(bits);
        capacityWidth_ = w;
        capacityRows_ = h;
    }
    for (int r = 0; r < rows; ++r) BitBlt(dc_.Get(), 0, r, grid.width, 1, dc, x, y + grid.Y(r), SRCCOPY);
    GdiFlush();
    for (int r = 0; r < rows; ++r) {
        const std::uint32_t* line = bits_ + static_cast<std::size_t>(r) * capacityWidth_;
        for (int c = 0; c < cols; ++c) out[static_cast<std::size_t>(r) * cols + c] = line[grid.X(c)];
    }
    return reinterpret_cast<const std::uint8_t*>(out.data());
}

ViewField FieldOf(const Monitor& m) {
    return TenDegreeField(m.area.Width(), m.area.Height(), m.widthMm, m.heightMm, m.dpi);
}

}  // namespace engine
