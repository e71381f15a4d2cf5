// The clock for tests: time stands still until the test moves it.
#pragma once

#include <cstdint>

#include "platform/clock.h"

namespace vlm {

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
