#include <functional>
#include <gtest/gtest.h>

#include "platform/fakes/fake_system.h"
#include "core/probes/resource_monitors.h"
#include "core/probes/status_lines.h"
#include "platform/fakes/fake_clock.h"

namespace vlm {
namespace {

using K = ScheduleKind;

// Processor counters whose usage over one 100-unit step of system time is `usage` % on
// one processor.
struct CpuFeed {
    double idle = 0, system = 0;
    CpuCounters next(int usage) {
        idle += 100.2 - usage;
        system += 100;
        return {idle, system, 1};
    }
};

// A machine under a steady load whose counters follow the clock: `usage` % of its one
// processor busy, `kbPerSecond` downloaded and uploaded. Two readings at the same moment
// see no time pass, as on a real machine.
class SteadyMachine : public FakeSystem {
public:
    explicit SteadyMachine(Clock& clock) : clock_(clock) {}
    bool steady = false;  // false: the readings the test queues, as FakeSystem
    int usage = 0;
    double kbPerSecond = 0;
    // Counts of the time before the test: processor time all busy, octets moved.
    double busyBefore = 0;
    std::uint64_t octetsBefore = 0;

    std::optional<CpuCounters> ReadCpuCounters() override {
        if (!steady) return FakeSystem::ReadCpuCounters();
        const double time = static_cast<double>(clock_.TickCount64()) * 10000;  // 100 ns units
        return CpuCounters{time * (100 - usage) / 100, time + busyBefore, 1};
    }
    std::optional<InterfaceTable> ReadInterfaces() override {
        if (!steady) return FakeSystem::ReadInterfaces();
        const auto octets = static_cast<std::uint64_t>(static_cast<double>(clock_.TickCount64()) * kbPerSecond * 1.024);
        return InterfaceTable{{1, octets + octetsBefore, octets + octetsBefore}};
    }

private:
    Clock& clock_;
};

// The main window around a monitor run: Start hands the dialog's values to the scheduler,
// each tick's status lines are kept, performed tasks are logged by tick.
class MonitorHarness : public ScheduleHost, public TaskPerformer {
public:
    MonitorHarness() { settings = AppSettings::Defaults(); }

    FakeClock clock{{2026, 12, 15, 10, 0, 0, 400}};
    SteadyMachine system{clock};
    MonitorParams params;
    RunCounters span;
    ProgramFlags flags;
    AppSettings settings;
    CpuUsage cpu{system};
    ClassGetNet net{system};
    ResourceMonitor monitor{s, system, cpu, net, clock};  // reads s, built next
    Scheduler s{*this, *this, clock, flags, settings, {nullptr, &monitor}};
    CpuFeed cpuFeed;
    std::vector<int> fired;  // ticks on which the task was performed
    StatusLines lines;
    int tick = 0;

    void PressStart() override { s.BeginRun(params, span); }
    void PressCancel() override { s.EndRun(); }
    void CloseMainWindow() override {}
    void PerSecondTrayUpdate() override {}
    void WriteRunningStatus() override { lines = RunningStatusLines(s.kind, s.counters, monitor.Reading(), ","); }
    void ShowMissedReminder(const LocalTime&) override { ADD_FAILURE() << "no sleep in this test"; }
    int ShowPreTaskReminder(int) override { return kReminderOk; }
    bool PerformTask(TaskKind) override {
        fired.push_back(tick);
        return true;
    }

    void start(K kind, const MonitorParams& p, std::array<int, 3> hms) {
        s.kind = kind;
        params = p;
        span.SpanHours = hms[0];
        span.SpanMinutes = hms[1];
        span.SpanSeconds = hms[2];
        s.selection.Tick(TaskKind::CloseMonitor);
        PressStart();
    }
    // count ticks of one second; before each, set(tick) puts the system in that tick's state.
    void run(int count, const std::function<void(int)>& set = {}, int stepMs = 1000) {
        for (int i = 0; i < count; ++i) {
            ++tick;
            if (set) set(tick);
            clock.Advance(stepMs);
            s.OnTimer();
        }
    }
};

TEST(MonitorCondition, ResetTableOfTheMeasuredKinds) {
    // value: the compared figure (KB available, %, KB/s); other: the figure of the other
    // network direction, which must not matter.
    struct Case {
        K kind;
        int comparison, direction;
        double value, other;
        bool resets;
    } cases[] = {
        {K::MonitorMemory, 0, 0, 1001, 0, false}, {K::MonitorMemory, 0, 0, 1000, 0, true},
        {K::MonitorMemory, 0, 0, 999, 0, true},   {K::MonitorMemory, 1, 0, 999, 0, false},
        {K::MonitorMemory, 1, 0, 1000, 0, true},  {K::MonitorMemory, 1, 0, 1001, 0, true},
        {K::MonitorCpu, 0, 0, 51, 0, false},      {K::MonitorCpu, 0, 0, 50, 0, true},
        {K::MonitorCpu, 0, 0, 49, 0, true},       {K::MonitorCpu, 1, 0, 49, 0, false},
        {K::MonitorCpu, 1, 0, 50, 0, true},       {K::MonitorCpu, 1, 0, 51, 0, true},
        {K::MonitorNetwork, 0, 0, 51, 0, false},  {K::MonitorNetwork, 0, 0, 50, 99, true},
        {K::MonitorNetwork, 0, 0, 49, 99, true},  {K::MonitorNetwork, 1, 0, 49, 99, false},
        {K::MonitorNetwork, 1, 0, 50, 0, true},   {K::MonitorNetwork, 1, 0, 51, 0, true},
        {K::MonitorNetwork, 0, 1, 51, 0, false},  {K::MonitorNetwork, 0, 1, 50, 99, true},
        {K::MonitorNetwork, 0, 1, 49, 99, true},  {K::MonitorNetwork, 1, 1, 49, 99, false},
        {K::MonitorNetwork, 1, 1, 50, 0, true},   {K::MonitorNetwork, 1, 1, 51, 0, true},
    };
    const long long thresholds[] = {1000, 50, 50};
    for (const auto& c : cases) {
        MonitorHarness h;
        h.s.kind = c.kind;
        h.s.monitor.Comparison = c.comparison;
        h.s.monitor.Direction = c.direction;
        h.s.monitor.Threshold = thresholds[static_cast<int>(c.kind) - static_cast<int>(K::MonitorMemory)];
        const auto bytes = [](double kb) { return static_cast<std::uint64_t>(kb * 1024); };
        if (c.kind == K::MonitorMemory) h.system.memory.availPhys = static_cast<std::uint64_t>(c.value) * 1024 + 1023;
        // Start's reading at zero, then a second later the one compared.
        if (c.kind == K::MonitorCpu) h.system.cpu = {CpuCounters{0, 0, 1}, CpuFeed{}.next(static_cast<int>(c.value))};
        if (c.kind == K::MonitorNetwork) {
            const double down = c.direction == 0 ? c.value : c.other, up = c.direction == 0 ? c.other : c.value;
            h.system.interfaces = {InterfaceTable{{1, 0, 0}}, InterfaceTable{{1, bytes(down), bytes(up)}}};
        }
        h.monitor.Prime(c.kind);
        h.clock.Advance(1000);
        h.monitor.TakeReading(1);
        EXPECT_EQ(h.monitor.ResetHolds(), c.resets) << ScheduleName(c.kind) << " comparison " << c.comparison
                                                    << " direction " << c.direction << " value " << c.value;
    }
}

TEST(MonitorCondition, ProgramPresentByWindowTitleOrExactExecutableName) {
    struct Case {
        const char* name;
        int state;  // 0 running, 1 closing
        const char* window;
        const char* process;
        bool resets;
    } cases[] = {
        {"running: the process is there", 0, "", "notepad.exe", false},
        {"running: a window has the title", 0, "notepad.exe", "", false},
        {"running: neither", 0, "", "", true},
        {"running: the name's case differs", 0, "Notepad.exe", "NOTEPAD.EXE", true},
        {"closing: the process is there", 1, "", "notepad.exe", true},
        {"closing: a window has the title", 1, "notepad.exe", "", true},
        {"closing: neither", 1, "", "", false},
    };
    for (const auto& c : cases) {
        MonitorHarness h;
        h.s.kind = K::MonitorProgram;
        h.s.monitor.ProgramState = c.state;
        h.s.monitor.ProgramName = "notepad.exe";
        if (*c.window) h.system.windows[c.window] = 0x1234;
        h.system.processes = {{4, "System"}};
        if (*c.process) h.system.processes.push_back({812, c.process});
        h.monitor.TakeReading(1);
        EXPECT_EQ(h.monitor.ResetHolds(), c.resets) << c.name;
    }
}

// A failed reading measured nothing: "less than" must not take it for a quiet second.
TEST(MonitorCondition, AFailedReadingNeverCounts) {
    MonitorHarness h;
    h.s.kind = K::MonitorCpu;
    h.s.monitor = {1, 1, 0, 0, {}};  // less than 1 %
    h.system.cpu = {CpuCounters{0, 0, 1}, std::nullopt};
    h.monitor.Prime(K::MonitorCpu);
    h.clock.Advance(1000);
    h.monitor.TakeReading(1);
    EXPECT_TRUE(h.monitor.ResetHolds());
    h.s.kind = K::MonitorNetwork;  // download less than 1 KB/s
    h.system.interfaces = {InterfaceTable{{1, 0, 0}}, std::nullopt};
    h.monitor.Prime(K::MonitorNetwork);
    h.clock.Advance(1000);
    h.monitor.TakeReading(1);
    EXPECT_TRUE(h.monitor.ResetHolds());
}

TEST(MonitorRun, FiresAfterTheSpanOfConsecutiveHoldingTicks) {
    struct Case {
        const char* name;
        K kind;
        MonitorParams params;  // comparison, threshold, direction, state, name
        std::array<int, 3> span;
        std::function<void(MonitorHarness&, int)> set;  // the system's state at a tick
        int ticks;
        std::vector<int> fired;
    } cases[] = {
        {"memory below 100 MB for 0:0:10 fires on the eleventh tick",
         K::MonitorMemory,
         {1, 102400, 0, 0, ""},
         {0, 0, 10},
         [](MonitorHarness& h, int) { h.system.memory.availPhys = 102399ull * 1024; },
         11,
         {11}},
        {"one tick with exactly 102400 KB starts the span again",
         K::MonitorMemory,
         {1, 102400, 0, 0, ""},
         {0, 0, 10},
         [](MonitorHarness& h, int t) { h.system.memory.availPhys = (t == 6 ? 102400ull : 102399ull) * 1024; },
         17,
         {17}},
        {"CPU above 0 % for 0:0:0 fires on the first tick with some usage",
         K::MonitorCpu,
         {0, 0, 0, 0, ""},
         {0, 0, 0},
         [](MonitorHarness& h, int t) { h.system.cpu = {h.cpuFeed.next(t < 4 ? 0 : 1)}; },
         4,
         {4}},
        {"download below 1 KB/s for 0:5:0 fires after five minutes and one second",
         K::MonitorNetwork,
         {1, 1, 0, 0, ""},
         {0, 5, 0},
         [](MonitorHarness& h, int) {
             h.system.interfaces = {InterfaceTable{{1, 5000, 7000}}};
         },
         301,
         {301}},
        {"a window that closes within the span starts it again",
         K::MonitorProgram,
         {0, 0, 0, 0, "Untitled - Notepad"},
         {0, 0, 3},
         [](MonitorHarness& h, int t) {
             h.system.windows.clear();
             if (t != 3) h.system.windows["Untitled - Notepad"] = 0x42;
         },
         7,
         {7}},
        {"closing: fires the span after the process ended",
         K::MonitorProgram,
         {0, 0, 0, 1, "notepad.exe"},
         {0, 0, 2},
         [](MonitorHarness& h, int t) {
             h.system.processes.clear();
             if (t <= 5) h.system.processes.push_back({812, "notepad.exe"});
         },
         8,
         {8}},
    };
    for (const auto& c : cases) {
        MonitorHarness h;
        // The status timer read the shared probes once a second before Start.
        h.system.cpu = {h.cpuFeed.next(0)};
        h.system.interfaces = {InterfaceTable{{1, 5000, 7000}}};
        h.cpu.ReadCpuUsage();
        double up = 0;
        h.net.GetDownload(up);

        h.start(c.kind, c.params, c.span);
        h.run(c.ticks, [&](int t) { c.set(h, t); });
        EXPECT_EQ(h.fired, c.fired) << c.name;
        EXPECT_FALSE(h.s.Running()) << c.name;
    }
}

TEST(MonitorRun, ALateCallbackCatchesUpWithOneReading) {
    // A window thread stalled 1.5 s or 4 s: the callback evaluates the seconds it missed,
    // all with the one reading that covers them.
    struct Case {
        const char* name;
        K kind;
        MonitorParams params;  // comparison, threshold, direction
        int usage;
        double kbPerSecond;
    } cases[] = {
        {"CPU less than 50 % at 10 %", K::MonitorCpu, {1, 50, 0, 0, ""}, 10, 0},
        {"download more than 5 KB/s at 8 KB/s", K::MonitorNetwork, {0, 5, 0, 0, ""}, 0, 8},
        {"upload less than 12 KB/s at 8 KB/s", K::MonitorNetwork, {1, 12, 1, 0, ""}, 0, 8},
    };
    struct Gaps {
        int lateMs, seconds;  // seconds evaluated by the three callbacks
    } gaps[] = {{1500, 4}, {4000, 7}};
    for (const auto& c : cases) {
        for (const Gaps& g : gaps) {
            MonitorHarness h;
            h.system.steady = true;
            h.system.usage = c.usage;
            h.system.kbPerSecond = c.kbPerSecond;
            h.cpu.ReadCpuUsage();  // the status timer's last readings, just before Start
            double up = 0;
            h.net.GetDownload(up);
            h.start(c.kind, c.params, {0, 0, 30});
            h.run(1);
            h.run(1, {}, 1000 + g.lateMs);
            h.run(1);
            EXPECT_EQ(h.s.counters.ElapsedTotal, g.seconds) << c.name << ", " << g.lateMs << " ms late";
            EXPECT_TRUE(h.s.Running()) << c.name;
        }
    }
}

// A monitor started while nothing read the probes (the window hidden): the first reading
// would compare with zeros, a machine busy since boot or every octet since the adapter
// came up. Start primes the probe, and a reading without an earlier one never counts.
TEST(MonitorRun, OnlyReadingsThatCoverARealSecondCount) {
    struct Case {
        const char* name;
        K kind;
        MonitorParams params;
        int usage;
        double kbPerSecond;
        bool primed;
        std::vector<int> fired;
    } cases[] = {
        {"idle, CPU more than 90 % for 0 s", K::MonitorCpu, {0, 90, 0, 0, ""}, 2, 0, false, {}},
        {"idle, CPU more than 90 % for 0 s, primed", K::MonitorCpu, {0, 90, 0, 0, ""}, 2, 0, true, {}},
        {"busy, CPU more than 90 % for 0 s, primed", K::MonitorCpu, {0, 90, 0, 0, ""}, 95, 0, true, {1}},
        {"quiet, more than 100,000 KB/s for 0 s", K::MonitorNetwork, {0, 100000, 0, 0, ""}, 0, 3, false, {}},
        {"quiet, more than 100,000 KB/s for 0 s, primed", K::MonitorNetwork, {0, 100000, 0, 0, ""}, 0, 3, true, {}},
        {"busy, more than 100,000 KB/s for 0 s, primed", K::MonitorNetwork, {0, 100000, 0, 0, ""}, 0, 200000, true,
         {1}},
    };
    for (const auto& c : cases) {
        MonitorHarness h;
        h.system.steady = true;
        h.system.usage = c.usage;
        h.system.kbPerSecond = c.kbPerSecond;
        h.system.busyBefore = 3.6e11;     // ten hours
        h.system.octetsBefore = 1ull << 40;  // a terabyte
        if (c.primed) h.monitor.Prime(c.kind);  // as Start does
        h.start(c.kind, c.params, {0, 0, 0});
        h.run(10);
        EXPECT_EQ(h.fired, c.fired) << c.name;
    }
}

TEST(RunningStatus, LinesShowTheStateLeftByThePreviousTick) {
    MonitorHarness h;
    h.system.memory = {40, 0, 322123252, 0, 0};  // available 314,573 KB, 40 % in use
    h.start(K::MonitorMemory, {0, 1, 0, 0, ""}, {0, 1, 0});
    h.run(2);
    EXPECT_EQ(h.lines[0], "Elapsed:0Days,0Hours,0Minutes,1Seconds(314,573 KB)");
    EXPECT_EQ(h.lines[1], "Elapsed seconds:1Seconds(307 MB)(60%)");
    EXPECT_EQ(h.lines[2], "Time left:0Days,0Hours,0Minutes,59Seconds");
    EXPECT_EQ(h.lines[3], "Seconds left:59Seconds");
    EXPECT_EQ(h.lines[4], std::nullopt);

    MonitorHarness countdown;
    countdown.s.kind = K::Countdown;
    countdown.s.fields.Set(ScheduleField::CountdownHours, 0);
    countdown.s.fields.Set(ScheduleField::CountdownMinutes, 1);
    countdown.s.fields.Set(ScheduleField::CountdownSeconds, 0);
    countdown.s.selection.Tick(TaskKind::CloseMonitor);
    countdown.PressStart();
    countdown.run(1);
    EXPECT_EQ(countdown.lines[2], "Time left:0Days,0Hours,1Minutes,0Seconds");
    EXPECT_EQ(countdown.lines[0], "Elapsed:0Days,0Hours,0Minutes,0Seconds");
    countdown.run(1);
    EXPECT_EQ(countdown.lines[2], "Time left:0Days,0Hours,0Minutes,59Seconds");
    EXPECT_EQ(countdown.lines[3], "Seconds left:59Seconds");
}

}  // namespace
}  // namespace vlm
