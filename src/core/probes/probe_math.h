// Rounding shared by the processor and network probes.
#pragma once

#include <cmath>
#include <limits>

namespace vlm {

// x rounded to the nearest whole number, a tie going to the even neighbour (37.5 -> 38,
// 36.5 -> 36, -2.5 -> -2). Done by hand so that it does not depend on the floating-point
// environment.
inline double RoundHalfEven(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5) return down + 1;
    if (diff < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

// A rounded figure as an int, held inside the int range (a first reading against zeros
// can be far outside it, and converting such a double would be undefined).
inline int ClampToInt(double x) {
    if (std::isnan(x)) return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

}  // namespace vlm
