#include <gtest/gtest.h>

#include "platform/fakes/fake_system.h"
#include "core/probes/cpu_usage.h"
#include "core/probes/idle_time.h"
#include "core/probes/net_throughput.h"
#include "core/probes/system_readings.h"
#include "platform/fakes/fake_clock.h"

namespace vlm {
namespace {

TEST(IdleTime, CountsFromCreationUntilTheFirstInput) {
    struct Case {
        const char* name;
        std::uint32_t inputAtCreation, tickAtCreation, input, tick;
        long long seconds;
    } cases[] = {
        {"no input since creation: counts from the creation", 40000, 100000, 40000, 110500, 10},
        {"the first input gives the true idle time", 40000, 100000, 108000, 110999, 2},
        {"input shortly before the tick count wrapped", 0xFFFF0000u, 0xFFFF1000u, 0xFFFFFC18u, 3000, 4},
        {"created just after the wrap, no input since", 0xFFFFF000u, 0x800, 0xFFFFF000u, 0x800 + 2500, 2},
        {"an input tick ahead of the clock truncates toward zero", 0, 1000, 6500, 5000, -1},
    };
    for (const auto& c : cases) {
        FakeSystem system;
        FakeClock clock;
        system.lastInput = c.inputAtCreation;
        clock.SetTick(c.tickAtCreation);
        ClassGetIdleTime probe(system, clock);
        EXPECT_EQ(probe.GetIdleTime(), 0) << c.name << " (at creation)";
        system.lastInput = c.input;
        clock.SetTick(c.tick);
        EXPECT_EQ(probe.GetIdleTime(), c.seconds) << c.name;
    }
}

TEST(IdleTime, AFailedReadingGivesNoValue) {
    FakeSystem system;
    FakeClock clock;
    system.lastInput = std::nullopt;
    clock.SetTick(7000);
    // A failed reading at creation holds zeros: the creation offset is the whole tick count.
    ClassGetIdleTime probe(system, clock);
    EXPECT_EQ(probe.GetIdleTime(), std::nullopt);
    system.lastInput = 0;
    clock.SetTick(9500);
    EXPECT_EQ(probe.GetIdleTime(), 2);
}

TEST(CpuUsage, ArithmeticRoundsHalfToEven) {
    struct Case {
        const char* name;
        double idle, system;
        int processors, percent;
    } cases[] = {
        {"usage 37.2 gives 38", 628, 1000, 1, 38},
        {"usage exactly 37 gives 38", 63, 100, 1, 38},
        {"usage exactly 36 gives 36", 64, 100, 1, 36},
        {"usage exactly 75 gives 76", 1, 4, 1, 76},
        {"two processors, usage exactly 37", 126, 100, 2, 38},
        {"no system time and no idle time passed gives 100", 0, 0, 1, 100},
        {"no system time passed: r is the idle time itself", 5, 0, 1, -400},
    };
    for (const auto& c : cases) EXPECT_EQ(CpuPercent(c.idle, c.system, c.processors), c.percent) << c.name;
}

TEST(CpuUsage, HoldsThePreviousValuesAndKeepsThemOnAFailedReading) {
    FakeSystem system;
    system.cpu = {CpuCounters{1000, 4000, 1}, std::nullopt, CpuCounters{1063, 4100, 1}, CpuCounters{1063, 4100, 1}};
    CpuUsage cpu(system);
    EXPECT_EQ(cpu.ReadCpuUsage(), 76);   // the first reading compares with zeros: 1000 / 4000
    EXPECT_EQ(cpu.ReadCpuUsage(), 0);    // failed
    EXPECT_EQ(cpu.ReadCpuUsage(), 38);   // 63 / 100 since the reading before the failure
    EXPECT_EQ(cpu.ReadCpuUsage(), 100);  // twice within one system-time tick, no idle time
}

TEST(NetThroughput, SumsTheAdaptersThatAreUpAndIsNeverNegative) {
    constexpr double kUntouched = -7;
    const InterfaceCounters loopback{9, 0, 0, true, true}, filter{3, 0, 0, true, false, true};
    const auto moved = [](InterfaceCounters row, std::uint64_t octets) {
        row.inOctets = row.outOctets = octets;
        return row;
    };
    struct Step {
        const char* name;
        std::optional<InterfaceTable> rows;
        double down, up;  // up kUntouched: the out-parameter is left alone
    } steps[] = {
        {"first call: the counts since the adapters started, a tie to even",
         InterfaceTable{
             {1, 10240, 1024}, {2, 512, 1024}, {4, 7168, 7168, false}, moved(loopback, 1 << 20), moved(filter, 10240)},
         10, 2},
        {"the sum of the adapters' steps; loopback, filter layers and a down adapter do not count",
         InterfaceTable{
             {1, 12288, 2048}, {2, 2560, 1024}, {4, 9216, 9216, false}, moved(loopback, 9 << 20), moved(filter, 12288)},
         4, 1},
        {"failed reading: 0, nothing changes", std::nullopt, 0, kUntouched},
        {"an adapter that disappears drops out", InterfaceTable{{1, 13312, 3072}, {4, 9216, 9216, false}}, 1, 1},
        {"an adapter that appears counts from its first reading, one that comes up from where it stood",
         InterfaceTable{{1, 14336, 4096}, {5, 1 << 30, 1 << 30}, {4, 10240, 11264}}, 2, 3},
        {"a counter that went back (reset) counts from zero", InterfaceTable{{1, 1024, 4096}, {5, 1 << 30, 1 << 30}}, 1,
         0},
        {"up to just below 2^32", InterfaceTable{{1, 4294966272, 4096}, {5, 1 << 30, 1 << 30}}, 4194302, 0},
        {"a 32-bit counter that wrapped", InterfaceTable{{1, 2048, 6144}, {5, 1 << 30, 1 << 30}}, 2, 2},
    };
    FakeSystem system;
    ClassGetNet net(system);
    for (const auto& s : steps) {
        system.interfaces = {s.rows};
        double up = kUntouched;
        EXPECT_EQ(net.GetDownload(up), s.down) << s.name;
        EXPECT_EQ(up, s.up) << s.name;
    }
}

TEST(NetThroughput, AFreshProbeReadingZeroCountsReadsZero) {
    FakeSystem system;
    system.interfaces = {InterfaceTable{{1, 0, 0}}};
    ClassGetNet net(system);
    double up = -1;
    EXPECT_EQ(net.GetDownload(up), 0);
    EXPECT_EQ(up, 0);
}

TEST(SystemReadings, ProcessNamesAndForegroundTitle) {
    const std::vector<ProcessEntry> list = {{4, "System"}, {812, "notepad.exe"}};
    EXPECT_EQ(ProcessNames(list), (std::vector<std::string>{"System", "notepad.exe"}));
    EXPECT_TRUE(HasProcessNamed(list, "notepad.exe"));
    EXPECT_FALSE(HasProcessNamed(list, "Notepad.exe"));
    EXPECT_FALSE(HasProcessNamed(list, "notepad"));

    FakeSystem system;
    std::string text = "kept";
    EXPECT_EQ(CaptureForegroundTitle(system, 1, text), 0);
    EXPECT_EQ(text, "kept");
    system.foregroundTitle = std::string(300, 'x');
    EXPECT_EQ(CaptureForegroundTitle(system, 1, text), 254);
    EXPECT_EQ(text, std::string(254, 'x'));
    EXPECT_EQ(KiloBytes(322123252), 314573u);
    EXPECT_EQ(MegaBytes(322123252), 307u);
}

}  // namespace
}  // namespace vlm
