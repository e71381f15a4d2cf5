// The real clock: local and UTC time from the system, the millisecond tick counts.
#pragma once

#include "platform/clock.h"

namespace vlm {

class SystemClock : public Clock {
public:
    LocalTime Local() override;
    LocalTime Utc() override;
    std::uint32_t TickCount() override;
    std::uint64_t TickCount64() override;
};

}  // namespace vlm
