// Counts the wall-clock seconds that a plain 1000 ms window timer and Velmora's
// one-second clock each miss or see twice, on one UI thread that is stalled now and then
// for 1.0 to 1.5 s (as a long speaker tone or a slow synchronous step stalls it).
//
// Usage: bench_seconds [seconds]   (default 600)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "platform/win32/system_clock.h"
#include "core/scheduling/scheduler.h"
#include "ui/scheduling/evaluation_timers.h"

using namespace vlm;

namespace {

constexpr UINT_PTR kPlainTimer = 100, kStallTimer = 101, kEndTimer = 102;

SystemClock gClock;
std::map<std::int64_t, int> gPlain, gOurs;  // wall second -> evaluations
std::int64_t gTarget = 0;

std::int64_t nowSecond() { return LinearSeconds(gClock.Local()); }

// The main window as the scheduler sees it: only the status write matters here, and it
// tells which second was evaluated (target - seconds left).
class BenchHost : public ScheduleHost, public TaskPerformer {
public:
    Scheduler* scheduler = nullptr;
    void PressStart() override {}
    void PressCancel() override {}
    void CloseMainWindow() override {}
    void PerSecondTrayUpdate() override {}
    void WriteRunningStatus() override { ++gOurs[gTarget - scheduler->counters.LeftTotal]; }
    int ShowPreTaskReminder(int) override { return kReminderOk; }
    void ShowMissedReminder(const LocalTime&) override {}
    bool PerformTask(TaskKind) override { return true; }
};

struct Bench {
    BenchHost host;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    Scheduler scheduler{host, host, gClock, flags, settings};
    EvaluationTimers* timers = nullptr;
    std::mt19937 rng{12345};
    int stalls = 0;
};

Bench* gBench = nullptr;

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        if (gBench->timers->OnTimer(wp)) return 0;
        if (wp == kPlainTimer) {
            ++gPlain[nowSecond()];
        } else if (wp == kStallTimer) {
            std::uniform_int_distribution<int> stall(1000, 1500), next(4000, 12000);
            Sleep(static_cast<DWORD>(stall(gBench->rng)));
            ++gBench->stalls;
            SetTimer(hwnd, kStallTimer, static_cast<UINT>(next(gBench->rng)), nullptr);
        } else if (wp == kEndTimer) {
            PostQuitMessage(0);
        }
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void report(const char* name, const std::map<std::int64_t, int>& seen, std::int64_t first, std::int64_t last) {
    int missed = 0, doubled = 0;
    for (std::int64_t s = first; s <= last; ++s) {
        auto it = seen.find(s);
        int n = it == seen.end() ? 0 : it->second;
        if (n == 0) ++missed;
        if (n > 1) doubled += n - 1;
    }
    std::printf("%-32s %8lld %8d %8d\n", name, static_cast<long long>(last - first + 1), missed, doubled);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 600;
    Bench bench;
    gBench = &bench;
    bench.host.scheduler = &bench.scheduler;

    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VelmoraSecondsBench";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA(wc.lpszClassName, "seconds", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                              wc.hInstance, nullptr);
    EvaluationTimers timers(hwnd, bench.scheduler);
    bench.timers = &timers;

    // A running-once schedule aimed a month ahead: it never fires and, every second,
    // tells which second it evaluated.
    LocalTime now = gClock.Local();
    bench.scheduler.kind = ScheduleKind::RunningOnce;
    bench.scheduler.fields.Set(ScheduleField::OnceDay, now.day - 1);
    bench.scheduler.fields.Set(ScheduleField::OnceHour, 0);
    bench.scheduler.BeginRun();
    gTarget = LinearSeconds(now.year, now.month + 1, now.day, 0, 0, 0);
    timers.Sync();
    const std::int64_t startSecond = nowSecond();

    SetTimer(hwnd, kPlainTimer, 1000, nullptr);
    SetTimer(hwnd, kStallTimer, 5000, nullptr);
    SetTimer(hwnd, kEndTimer, static_cast<UINT>(seconds) * 1000, nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);

    // Whole seconds strictly inside the run.
    const std::int64_t first = startSecond + 2, last = nowSecond() - 2;
    std::printf("UI thread stalls of 1.0-1.5 s: %d\n", bench.stalls);
    std::printf("%-32s %8s %8s %8s\n", "clock", "seconds", "missed", "doubled");
    report("plain SetTimer(1000) counter", gPlain, first, last);
    report("Velmora one-second clock", gOurs, first, last);
    std::fflush(stdout);
    return 0;
}
