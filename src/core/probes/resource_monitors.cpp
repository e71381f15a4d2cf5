#include "core/probes/resource_monitors.h"

#include "core/probes/probe_math.h"
#include "core/probes/system_readings.h"

namespace vlm {

bool MonitorResets(int comparison, double value, long long threshold) {
    const double t = static_cast<double>(threshold);
    return comparison == 0 ? value <= t : value >= t;
}

void ResourceMonitor::Prime(ScheduleKind kind) {
    double up = 0;
    if (kind == ScheduleKind::MonitorCpu)
        (void)cpu_.ReadCpuUsage();
    else if (kind == ScheduleKind::MonitorNetwork)
        (void)net_.GetDownload(up);
    else
        return;
    lastReadMs_ = clock_.TickCount64();
}

void ResourceMonitor::TakeReading(int seconds) {
    // Cleared first: a reading that fails half-way counts as 0.
    reading_ = MonitorReading{};
    const std::uint64_t now = clock_.TickCount64();
    const bool longEnough = !lastReadMs_ || now - *lastReadMs_ >= kMinCoverMs;
    switch (scheduler_.kind) {
        case ScheduleKind::MonitorMemory: reading_.memory = system_.ReadMemoryStatus(); return;
        case ScheduleKind::MonitorCpu:
            reading_.cpu = cpu_.ReadCpuUsage();
            reading_.covered = cpu_.Covered() && longEnough;
            break;
        case ScheduleKind::MonitorNetwork: {
            double up = 0;
            const double down = net_.GetDownload(up);
            const double spread = seconds > 1 ? seconds : 1;
            reading_.download = RoundHalfEven(down / spread);
            reading_.upload = RoundHalfEven(up / spread);
            reading_.covered = net_.Covered() && longEnough;
            break;
        }
        default: return;
    }
    lastReadMs_ = now;
}

bool ResourceMonitor::ResetHolds() {
    const MonitorParams& p = scheduler_.monitor;
    switch (scheduler_.kind) {
        case ScheduleKind::MonitorMemory: {
            const double available = static_cast<double>(KiloBytes(system_.ReadMemoryStatus().availPhys));
            return MonitorResets(p.Comparison, available, p.Threshold);
        }
        case ScheduleKind::MonitorCpu: return !reading_.covered || MonitorResets(p.Comparison, reading_.cpu, p.Threshold);
        case ScheduleKind::MonitorNetwork:
            if (!reading_.covered) return true;
            return MonitorResets(p.Comparison, p.Direction == 0 ? reading_.download : reading_.upload, p.Threshold);
        case ScheduleKind::MonitorProgram: {
            // A name matches a top-level window's title or an executable's file name.
            const bool absent = system_.FindTopLevelWindow(p.ProgramName) == 0 &&
                                !HasProcessNamed(system_.ListProcesses(), p.ProgramName);
            return p.ProgramState == 0 ? absent : !absent;
        }
        default: return false;
    }
}

}  // namespace vlm
