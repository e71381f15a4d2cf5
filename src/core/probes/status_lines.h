// The texts of the main window's status lines te(0)-te(4): live figures of the selected
// kind while nothing runs, elapsed and remaining time (with the monitored figure) while a
// schedule runs. Line 4 is the uptime line and is never written here.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/system.h"
#include "core/probes/cpu_usage.h"
#include "core/probes/net_throughput.h"
#include "core/probes/resource_monitors.h"
#include "core/scheduling/model.h"
#include "core/scheduling/scheduler.h"

namespace vlm {

inline constexpr int kStatusLineCount = 5;
// One entry per line; nullopt leaves that line as it is.
using StatusLines = std::array<std::optional<std::string>, kStatusLineCount>;

// The number format "###,###": thousands grouped with the user's separator, and nothing
// at all for 0.
std::string FormatThousands(long long value, const std::string& separator);
// D(d, h, m, s): "1Days,1Hours,1Minutes,1Seconds", no blanks.
std::string DurationText(long long days, long long hours, long long minutes, long long seconds);
// A throughput figure (a whole number held as a real) in its shortest decimal form.
std::string ThroughputText(double kilobytes);

// The bare words that selecting a schedule kind writes into lines 0-3.
StatusLines SelectedKindLines();

// --- While nothing runs (each TmrStat tick) ------------------------------------------
StatusLines IdleLiveLines(long long idleSeconds);
StatusLines MemoryLiveLines(const MemoryStatus& memory, const std::string& separator);
StatusLines CpuLiveLines(int usage);
StatusLines NetworkLiveLines(double download, double upload);

// The probes a TmrStat tick reads; idle is the main window's idle probe, present while
// Idle is the selected kind.
struct LiveProbes {
    System& system;
    CpuUsage& cpu;
    ClassGetNet& net;
    IdleProbe* idle = nullptr;
};
// One TmrStat tick for the selected kind: takes that kind's reading (a failed one shows
// as 0) and gives its lines. Kinds without live figures change nothing and read nothing.
StatusLines LiveStatusLines(ScheduleKind kind, LiveProbes probes, const std::string& separator);

// --- While a schedule runs -------------------------------------------------------------
// The four lines a TmrTask tick writes before its reset or count, with the extras of the
// monitor kinds taken from the tick's reading.
StatusLines RunningStatusLines(ScheduleKind kind, const RunCounters& counters, const MonitorReading& reading,
                               const std::string& separator);
// The multi-running schedules: Start writes lines 2 and 3, each tick lines 0 and 1.
StatusLines MultiRunningStartLines();
StatusLines MultiRunningTickLines(const RunCounters& counters);

}  // namespace vlm
