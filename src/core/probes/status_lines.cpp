#include "core/probes/status_lines.h"

#include <charconv>

#include "core/probes/system_readings.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

std::string num(long long v) { return std::to_string(v); }

// Free physical memory as the percentage shown after it.
std::string freePercent(const MemoryStatus& m) {
    return "(" + num(100 - static_cast<long long>(m.memoryLoad)) + LoadText(Text::PercentClosing);
}

std::string elapsedLine(const RunCounters& c) {
    return LoadText(Text::ElapsedLabel) + DurationText(c.ElapsedDays, c.ElapsedHours, c.ElapsedMinutes, c.ElapsedSeconds);
}
std::string elapsedSecondsLine(const RunCounters& c) { return LoadText(Text::ElapsedSecondsLabel) + num(c.ElapsedTotal) + LoadText(Text::UnitSeconds); }

}  // namespace

std::string FormatThousands(long long value, const std::string& separator) {
    if (value == 0) return {};
    const bool negative = value < 0;
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string DurationText(long long days, long long hours, long long minutes, long long seconds) {
    return num(days) + LoadText(Text::UnitDays) + "," + num(hours) + LoadText(Text::UnitHours) + "," + num(minutes) + LoadText(Text::UnitMinutes) + "," +
           num(seconds) + LoadText(Text::UnitSeconds);
}

std::string ThroughputText(double kilobytes) {
    if (kilobytes == 0) return "0";  // also for -0
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, kilobytes);
    return std::string(buffer, result.ptr);
}

StatusLines SelectedKindLines() { return {LoadText(Text::ElapsedLabel), LoadText(Text::ElapsedSecondsLabel), LoadText(Text::TimeLeftLabel), LoadText(Text::SecondsLeftLabel), std::nullopt}; }

StatusLines IdleLiveLines(long long idleSeconds) {
    const long long i = idleSeconds;
    const long long r = i % 86400;
    StatusLines lines;
    lines[0] = LoadText(Text::IdleLabel) + DurationText(i / 86400, r / 3600, r % 3600 / 60, r % 60);
    lines[1] = LoadText(Text::IdleSecondsLabel) + num(i) + LoadText(Text::UnitSeconds);
    return lines;
}

StatusLines MemoryLiveLines(const MemoryStatus& m, const std::string& separator) {
    const std::uint64_t counts[4] = {m.totalPhys, m.availPhys, m.totalVirtual, m.availVirtual};
    StatusLines lines;
    for (int j = 0; j < 4; ++j) {
        const auto kb = static_cast<long long>(KiloBytes(counts[j]));
        lines[j] = LoadText(Text::TotalPhysicalMemory + j) + FormatThousands(kb, separator) + LoadText(Text::KbOpening) + num(kb / 1024) + LoadText(Text::MbClosing);
    }
    *lines[1] += freePercent(m);
    return lines;
}

StatusLines CpuLiveLines(int usage) {
    StatusLines lines;
    lines[0] = LoadText(Text::CpuUsageLabel) + num(usage) + "%";
    return lines;
}

StatusLines NetworkLiveLines(double download, double upload) {
    StatusLines lines;
    lines[0] = LoadText(Text::DownloadLabel) + ThroughputText(download);
    lines[1] = LoadText(Text::UploadLabel) + ThroughputText(upload);
    return lines;
}

StatusLines LiveStatusLines(ScheduleKind kind, LiveProbes probes, const std::string& separator) {
    switch (kind) {
        case ScheduleKind::Idle: {
            std::optional<long long> idle = probes.idle ? probes.idle->GetIdleTime() : std::nullopt;
            return IdleLiveLines(idle.value_or(0));
        }
        case ScheduleKind::MonitorMemory: return MemoryLiveLines(probes.system.ReadMemoryStatus(), separator);
        case ScheduleKind::MonitorCpu: return CpuLiveLines(probes.cpu.ReadCpuUsage());
        case ScheduleKind::MonitorNetwork: {
            double up = 0;
            const double down = probes.net.GetDownload(up);
            return NetworkLiveLines(down, up);
        }
        default: return {};
    }
}

StatusLines RunningStatusLines(ScheduleKind kind, const RunCounters& c, const MonitorReading& reading,
                               const std::string& separator) {
    std::string extra0, extra1;
    switch (kind) {
        case ScheduleKind::MonitorMemory: {
            const std::uint64_t avail = reading.memory.availPhys;
            extra0 = "(" + FormatThousands(static_cast<long long>(KiloBytes(avail)), separator) + LoadText(Text::KbClosing);
            extra1 = "(" + FormatThousands(static_cast<long long>(MegaBytes(avail)), separator) + LoadText(Text::MbClosing) +
                     freePercent(reading.memory);
            break;
        }
        case ScheduleKind::MonitorCpu: extra1 = "(" + LoadText(Text::CpuUsageLabel) + num(reading.cpu) + LoadText(Text::PercentClosing); break;
        case ScheduleKind::MonitorNetwork:
            extra0 = "(" + LoadText(Text::DownloadLabel) + ThroughputText(reading.download) + ")";
            extra1 = "(" + LoadText(Text::UploadLabel) + ThroughputText(reading.upload) + ")";
            break;
        default: break;
    }
    StatusLines lines;
    lines[0] = elapsedLine(c) + extra0;
    lines[1] = elapsedSecondsLine(c) + extra1;
    lines[2] = LoadText(Text::TimeLeftLabel) + DurationText(c.LeftDays, c.LeftHours, c.LeftMinutes, c.LeftSeconds);
    lines[3] = LoadText(Text::SecondsLeftLabel) + num(c.LeftTotal) + LoadText(Text::UnitSeconds);
    return lines;
}

StatusLines MultiRunningStartLines() {
    StatusLines lines;
    lines[2] = LoadText(Text::TimeLeftLabel) + LoadText(Text::UnknownTime);
    lines[3] = LoadText(Text::SecondsLeftLabel) + LoadText(Text::UnknownTime);
    return lines;
}

StatusLines MultiRunningTickLines(const RunCounters& c) {
    StatusLines lines;
    lines[0] = elapsedLine(c);
    lines[1] = elapsedSecondsLine(c);
    return lines;
}

}  // namespace vlm
