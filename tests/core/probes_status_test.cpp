#include <gtest/gtest.h>

#include "platform/fakes/fake_system.h"
#include "core/probes/status_lines.h"

namespace vlm {
namespace {

TEST(StatusText, ThousandsFormatAndDuration) {
    struct Case {
        long long value;
        const char* separator;
        const char* text;
    } cases[] = {
        {0, ",", ""},
        {7, ",", "7"},
        {999, ",", "999"},
        {1000, ",", "1,000"},
        {314573, ",", "314,573"},
        {1234567, ".", "1.234.567"},
        {1234567, "\xC2\xA0",
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567"},  // a no-break space, as some locales have
        {-1234, ",", "-1,234"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.value, c.separator), c.text) << c.value;
    EXPECT_EQ(DurationText(0, 1, 5, 9), "0Days,1Hours,5Minutes,9Seconds");
    EXPECT_EQ(ThroughputText(12), "12");
    EXPECT_EQ(ThroughputText(-4194292), "-4194292");
    EXPECT_EQ(ThroughputText(-0.0), "0");
}

TEST(StatusLines, LiveFiguresWhileNothingRuns) {
    using L = StatusLines;
    const auto none = std::nullopt;
    EXPECT_EQ(IdleLiveLines(90061),
              (L{"Idle:1Days,1Hours,1Minutes,1Seconds", "Idle seconds:90061Seconds", none, none, none}));

    const MemoryStatus memory{40, 2147483648ull, 322123252, 0, 1023};
    EXPECT_EQ(MemoryLiveLines(memory, "."),
              (L{"Total physical memory:2.097.152 KB(2048 MB)", "Available physical memory:314.573 KB(307 MB)(60%)",
                 "Total virtual memory: KB(0 MB)", "Available virtual memory: KB(0 MB)", none}));

    EXPECT_EQ(CpuLiveLines(38), (L{"CPU Usage:38%", none, none, none, none}));
    EXPECT_EQ(NetworkLiveLines(12, 0), (L{"Download(KB/s):12", "Upload(KB/s):0", none, none, none}));
    EXPECT_EQ(SelectedKindLines(), (L{"Elapsed:", "Elapsed seconds:", "Time left:", "Seconds left:", none}));
}

class FixedIdle : public IdleProbe {
public:
    std::optional<long long> value;
    std::optional<long long> GetIdleTime() override { return value; }
};

TEST(StatusLines, ATimerTickReadsOnlyTheSelectedKindsProbe) {
    FakeSystem system;
    CpuUsage cpu(system);
    ClassGetNet net(system);
    FixedIdle idle;
    const CpuCounters counters{1000, 4000, 1};
    system.cpu = {counters};
    system.interfaces = {InterfaceTable{{1, 12288, 2048}}};
    LiveProbes probes{system, cpu, net, &idle};

    // Kinds without live figures change no line and leave the shared probes alone.
    for (ScheduleKind k : {ScheduleKind::Countdown, ScheduleKind::RunningOnce, ScheduleKind::MonitorProgram})
        EXPECT_EQ(LiveStatusLines(k, probes, ","), StatusLines{});
    EXPECT_EQ(system.cpu.size(), 1u);
    EXPECT_EQ(system.interfaces.size(), 1u);

    EXPECT_EQ(LiveStatusLines(ScheduleKind::MonitorCpu, probes, ",")[0], "CPU Usage:76%");
    EXPECT_EQ(LiveStatusLines(ScheduleKind::MonitorNetwork, probes, ",")[0], "Download(KB/s):12");
    // Failed readings show as 0.
    EXPECT_EQ(LiveStatusLines(ScheduleKind::Idle, probes, ",")[1], "Idle seconds:0Seconds");
    EXPECT_EQ(LiveStatusLines(ScheduleKind::MonitorCpu, probes, ",")[0], "CPU Usage:0%");
    EXPECT_EQ(LiveStatusLines(ScheduleKind::MonitorNetwork, probes, ",")[1], "Upload(KB/s):0");
    idle.value = 61;
    EXPECT_EQ(LiveStatusLines(ScheduleKind::Idle, probes, ",")[0], "Idle:0Days,0Hours,1Minutes,1Seconds");
}

TEST(StatusLines, RunningLinesCarryTheMonitoredFigure) {
    RunCounters c;
    c.ElapsedSeconds = c.ElapsedTotal = 5;
    c.LeftMinutes = 1;
    c.LeftTotal = 60;
    const std::string elapsed = "Elapsed:0Days,0Hours,0Minutes,5Seconds", seconds = "Elapsed seconds:5Seconds";
    MonitorReading r;
    r.cpu = 38;
    r.download = 12;
    r.upload = 3;
    struct Case {
        ScheduleKind kind;
        std::string line0, line1;
    } cases[] = {
        {ScheduleKind::Countdown, elapsed, seconds},
        {ScheduleKind::Idle, elapsed, seconds},
        {ScheduleKind::MonitorProgram, elapsed, seconds},
        {ScheduleKind::MonitorCpu, elapsed, seconds + "(CPU Usage:38%)"},
        {ScheduleKind::MonitorNetwork, elapsed + "(Download(KB/s):12)", seconds + "(Upload(KB/s):3)"},
        {ScheduleKind::MonitorMemory, elapsed + "( KB)", seconds + "( MB)(100%)"},  // a failed reading
    };
    for (const auto& k : cases) {
        const StatusLines lines = RunningStatusLines(k.kind, c, r, ",");
        EXPECT_EQ(lines[0], k.line0) << ScheduleName(k.kind);
        EXPECT_EQ(lines[1], k.line1) << ScheduleName(k.kind);
        EXPECT_EQ(lines[2], "Time left:0Days,0Hours,1Minutes,0Seconds");
        EXPECT_EQ(lines[3], "Seconds left:60Seconds");
        EXPECT_EQ(lines[4], std::nullopt);
    }
    c.LeftMinutes = c.LeftTotal = 0;
    EXPECT_EQ(MultiRunningStartLines(),
              (StatusLines{std::nullopt, std::nullopt, "Time left:Unknow", "Seconds left:Unknow", std::nullopt}));
    EXPECT_EQ(MultiRunningTickLines(c), (StatusLines{elapsed, seconds, std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
}  // namespace vlm
