// What a frame changes on the screen, sampled for the flash rule (core/engine/FlashLimit.h):
// the grid's rows of the pixels beneath it and of the frame as the screen will show it.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "../core/engine/FlashLimit.h"
#include "../core/engine/FrameGeometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Two surfaces of a grid's rows, 32-bit B, G, R, x pixels: row r holds the frame's row
// grid.Y(r). Slot 0 holds what lies beneath the frame, slot 1 the frame as it will be seen.
class FlashSampler {
public:
    FlashSampler();
    FlashSampler(const FlashSampler&) = delete;
    FlashSampler& operator=(const FlashSampler&) = delete;
    ~FlashSampler();

    // Makes room for the grid's rows in both slots (kept when there is room already).
    void Fit(const FlashGrid& grid);
    HDC Rows(int slot) const { return slots_[slot].dc.Get(); }
    std::uint8_t* Bits(int slot) const { return reinterpret_cast<std::uint8_t*>(slots_[slot].bits); }
    std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(capacityWidth_) * 4; }
    // Copies the grid's rows of the rectangle at (x, y) of dc into `slot`, one copy a row: on the
    // screen itself a read costs by its size, and these are a few rows of it.
    void ReadRows(HDC dc, int x, int y, const FlashGrid& grid, int slot);
    // The grid's samples of `slot`, grid.Columns() a row, 4 bytes each; until the next call.
    const std::uint8_t* Samples(const FlashGrid& grid, int slot);

private:
    struct Slot {
        ui::MemoryDC dc{nullptr};
        ui::UniqueBitmap bitmap;
        HGDIOBJ original = nullptr;
        std::uint32_t* bits = nullptr;
    };
    Slot slots_[2];
    int capacityWidth_ = 0, capacityRows_ = 0;
    std::vector<std::uint32_t> samples_[2];
};

// The 10-degree field of a monitor, from its reported size, else its density.
ViewField FieldOf(const Monitor& monitor);

}  // namespace engine
