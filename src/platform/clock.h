// The clock seam: local and UTC wall-clock time and the millisecond tick counts.
#pragma once

#include <cstdint>

#include "base/civil_time.h"

namespace vlm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Local() = 0;
    virtual LocalTime Utc() = 0;
    // Milliseconds since the system started, as an unsigned 32-bit count (wraps after
    // about 49.7 days).
    virtual std::uint32_t TickCount() = 0;
    // Milliseconds since the system started, 64 bits: never wraps and, unlike the wall
    // clock, is never set, so it tells time that passed from a clock that was changed.
    virtual std::uint64_t TickCount64() = 0;
};

}  // namespace vlm
