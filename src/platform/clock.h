// The clock seam: local and UTC wall-clock time and the millisecond tick counts.
#pragma once

#include <cstdint>

#include "common/civil_time.h"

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

// A clock for tests: time stands still until the test moves it.
class FakeClock : public Clock {
public:
    explicit FakeClock(LocalTime local = {2026, 12, 15, 10, 0, 0, 0}) : local_(LinearMilliseconds(local)) {}
    LocalTime Local() override { return FromLinearMilliseconds(local_); }
    LocalTime Utc() override { return FromLinearMilliseconds(local_ - utcOffsetMs_); }
    std::uint32_t TickCount() override { return static_cast<std::uint32_t>(tick_); }
    std::uint64_t TickCount64() override { return tick_; }

    void Set(const LocalTime& t) { local_ = LinearMilliseconds(t); }
    void Advance(std::int64_t ms) {
        local_ += ms;
        tick_ += static_cast<std::uint64_t>(ms);
    }
    // Moves the wall clock only (a clock change), not the tick count.
    void Jump(std::int64_t ms) { local_ += ms; }
    void SetTick(std::uint32_t tick) { tick_ = tick; }
    void SetUtcOffsetMs(std::int64_t offset) { utcOffsetMs_ = offset; }
    std::int64_t NowMs() const { return local_; }

private:
    std::int64_t local_;
    std::int64_t utcOffsetMs_ = 0;
    std::uint64_t tick_ = 100000;
};

}  // namespace vlm
