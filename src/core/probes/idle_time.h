// The idle-time probe: whole seconds since the last keyboard or mouse input.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/system.h"
#include "core/scheduling/scheduler.h"

namespace vlm {

// One instance lives while Idle is the selected schedule kind. Until the first input after
// its creation it counts from the creation, so idleness before the user chose Idle does
// not count.
class ClassGetIdleTime : public IdleProbe {
public:
    ClassGetIdleTime(System& system, Clock& clock);
    ClassGetIdleTime(const ClassGetIdleTime&) = delete;
    ClassGetIdleTime& operator=(const ClassGetIdleTime&) = delete;

    // Seconds since the last input (the tick difference taken as a signed 32-bit number,
    // truncated); nullopt when the reading failed.
    std::optional<long long> GetIdleTime() override;

private:
    System& system_;
    Clock& clock_;
    std::uint32_t inputAtCreation_ = 0;  // last-input tick seen at creation
    std::uint32_t offset_ = 0;           // from that tick to the creation tick
};

}  // namespace vlm
