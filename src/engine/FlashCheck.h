// What a frame changes on the screen, sampled for the flash rule (core/engine/FlashLimit.h):
// a few rows of the pixels beneath it and of the frame as the screen will show it.
#pragma once
#include "../ui/Handles.h"
#include "../ui/Win.h"
#include "../core/engine/FlashLimit.h"
#include "../core/engine/FrameGeometry.h"

#include <cstdint>
#include <vector>

namespace engine {

class FlashSampler {
public:
    FlashSampler();
    FlashSampler(const FlashSampler&) = delete;
    FlashSampler& operator=(const FlashSampler&) = delete;
    ~FlashSampler();

    // The grid's samples of the rectangle at (x, y) of dc, as 4-byte B, G, R, x pixels,
    // grid.Columns() a row; held in `slot` (0 or 1) until the next read into it. Only the grid's
    // rows are read, one copy each: on the screen itself a read costs by its size.
    const std::uint8_t* Read(HDC dc, int x, int y, const FlashGrid& grid, int slot);

private:
    ui::MemoryDC dc_{nullptr};
    ui::UniqueBitmap rows_;
    HGDIOBJ original_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    int capacityWidth_ = 0, capacityRows_ = 0;
    std::vector<std::uint32_t> samples_[2];
};

// The 10-degree field of a monitor, from its reported size, else its density.
ViewField FieldOf(const Monitor& monitor);

}  // namespace engine
