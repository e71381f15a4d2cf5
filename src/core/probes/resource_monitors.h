// The conditions of the four monitor schedule kinds: free memory, processor usage, network
// throughput, a program present or absent.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/clock.h"
#include "platform/system.h"
#include "core/probes/cpu_usage.h"
#include "core/probes/net_throughput.h"
#include "core/scheduling/model.h"
#include "core/scheduling/scheduler.h"

namespace vlm {

// The figures a monitor tick read: shown on the status lines and compared.
struct MonitorReading {
    MemoryStatus memory{};  // MonitorMemory: the status lines' reading
    int cpu = 0;            // MonitorCpu: usage in percent
    double download = 0;    // MonitorNetwork: kilobytes this second
    double upload = 0;
    // The processor and network figures measure the time since the probe's previous
    // reading; one that measured no real interval (the first reading ever, a failed one,
    // or one a moment after the previous) counts for nothing.
    bool covered = true;
};

// Whether a reading breaks the condition: "More than" (comparison 0) needs the value
// strictly above the threshold, "Less than" (1) strictly below; equality resets both.
bool MonitorResets(int comparison, double value, long long threshold);

// The condition of whichever monitor kind the scheduler runs, with the MonitorParams that
// Start gave it. The processor and network probes are the program's shared instances.
// A failed reading counts as 0.
class ResourceMonitor : public MonitorCondition {
public:
    ResourceMonitor(const Scheduler& scheduler, System& system, CpuUsage& cpu, ClassGetNet& net, Clock& clock)
        : scheduler_(scheduler), system_(system), cpu_(cpu), net_(net), clock_(clock) {}

    // Readings shorter than this cover no real second.
    static constexpr std::uint64_t kMinCoverMs = 500;

    // Start, before the run begins: the probe of `kind` (processor or network) reads now,
    // so that the first tick's reading covers about its second, whatever was read before.
    void Prime(ScheduleKind kind);

    // Memory, CPU and network: the callback's reading, taken before the first status lines.
    // The network counts are spread over the seconds the reading covers, so that the
    // figure stays kilobytes per second when a late callback catches up.
    void TakeReading(int seconds) override;
    // Memory reads the available memory again for the comparison; the program monitor
    // looks for the window title and the executable name here.
    bool ResetHolds() override;

    const MonitorReading& Reading() const { return reading_; }

private:
    const Scheduler& scheduler_;
    System& system_;
    CpuUsage& cpu_;
    ClassGetNet& net_;
    Clock& clock_;
    MonitorReading reading_;
    std::optional<std::uint64_t> lastReadMs_;  // the tick count of this monitor's last probe reading
};

}  // namespace vlm
