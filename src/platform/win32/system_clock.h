// The real clock: local and UTC time from the system, the millisecond tick counts.
#pragma once

#include <windows.h>

#include "platform/clock.h"

namespace vlm {

// Between the platform's time record and ours (day of week left 0).
LocalTime FromSystemTime(const SYSTEMTIME& st);
SYSTEMTIME ToSystemTime(const LocalTime& t);

class SystemClock : public Clock {
public:
    LocalTime Local() override;
    LocalTime Utc() override;
    std::uint32_t TickCount() override;
    std::uint64_t TickCount64() override;
};

}  // namespace vlm
