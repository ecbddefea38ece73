#include "RandomInterval.h"

#include "MaskPattern.h"

namespace engine {

std::int64_t RandomInterval::NextMicroseconds(int lowMs, int highMs) {
    const std::int64_t low = std::int64_t{lowMs} * 1000;
    if (highMs <= lowMs) return low;
    const std::uint32_t span = static_cast<std::uint32_t>((std::int64_t{highMs} - lowMs) * 1000 + 1);
    return low + UniformBelow(generator_, span);
}

}  // namespace engine
