// The processor probe: usage in percent over the time since the previous reading.
#pragma once

#include "platform/system.h"

namespace vlm {

// The program holds one instance for its whole run: the status timer and the evaluation
// timer share the previous values, and since they never run together every reading
// covers about one second.
class CpuUsage {
public:
    explicit CpuUsage(System& system) : system_(system) {}

    // Usage in percent since the previous call, normally 0-100. The first call compares
    // with zeros and means nothing. A failed reading gives 0 and keeps the held values.
    int ReadCpuUsage();
    // Whether the last reading measured a real interval: it followed a successful one and
    // system time passed in between.
    bool Covered() const { return covered_; }

private:
    System& system_;
    bool held_ = false;
    bool covered_ = false;
    double previousIdle_ = 0;
    double previousSystem_ = 0;
};

// The arithmetic of one reading: r = idle time passed / system time passed (or the idle
// time passed alone when no system time passed), usage = 100 - r * 100 / processors,
// rounded after adding 0.5 with ties to even.
int CpuPercent(double idleDelta, double systemDelta, int processors);

}  // namespace vlm
