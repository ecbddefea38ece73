// Rounding to whole pixels as the picture and timing rules round.
#pragma once

namespace engine {

// Nearest integer, a half going to the even one. Values beyond the int range saturate.
int RoundHalfEven(double value);

}  // namespace engine
