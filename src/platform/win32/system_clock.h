// The real clock: local and UTC time from the system, the millisecond tick count.
#pragma once

#include "platform/clock.h"

namespace vlm {

class SystemClock : public Clock {
public:
    LocalTime Local() override;
    LocalTime Utc() override;
    std::uint32_t TickCount() override;
};

}  // namespace vlm
