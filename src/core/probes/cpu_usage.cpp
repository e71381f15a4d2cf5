#include "core/probes/cpu_usage.h"

#include "core/probes/probe_math.h"

namespace vlm {

int CpuPercent(double idleDelta, double systemDelta, int processors) {
    const double r = systemDelta != 0 ? idleDelta / systemDelta : idleDelta;
    const int n = processors > 0 ? processors : 1;
    return ClampToInt(RoundHalfEven(100 - r * 100 / n + 0.5));
}

int CpuUsage::ReadCpuUsage() {
    const std::optional<CpuCounters> c = system_.ReadCpuCounters();
    if (!c) {
        covered_ = false;
        return 0;
    }
    covered_ = held_ && c->system > previousSystem_;
    held_ = true;
    const int usage = CpuPercent(c->idle - previousIdle_, c->system - previousSystem_, c->processors);
    previousIdle_ = c->idle;
    previousSystem_ = c->system;
    return usage;
}

}  // namespace vlm
