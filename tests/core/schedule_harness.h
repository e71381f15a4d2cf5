// The scheduler's surroundings for tests: the main window, the executor and the probes as
// the evaluator sees them.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/config/config_store.h"
#include "core/history/history.h"
#include "core/scheduling/scheduler.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/memory_file_store.h"

namespace vlm {

// The main window as the evaluator sees it: Start and Cancel go straight to the scheduler
// (their checks belong to the window), everything else is recorded.
class Harness : public ScheduleHost, public TaskPerformer, public IdleProbe {
public:
    explicit Harness(LocalTime start = {2026, 12, 15, 10, 0, 0, 400}) : clock(start) {
        settings = AppSettings::Defaults();
    }

    FakeClock clock;
    ProgramFlags flags;
    AppSettings settings;
    // What the scheduler reads beside the clock: the harness's idle readings, and the
    // monitor condition and entry settings a test puts in (none until then).
    struct MonitorSlot : MonitorCondition {
        MonitorCondition* target = nullptr;
        void TakeReading(int seconds) override {
            if (target) target->TakeReading(seconds);
        }
        bool ResetHolds() override { return target && target->ResetHolds(); }
    } monitor;
    struct EntrySettingsSlot : EntrySettings {
        EntrySettings* target = nullptr;
        void Begin(const std::string& name) override {
            if (target) target->Begin(name);
        }
        void End() override {
            if (target) target->End();
        }
    } entrySettings;
    // The history of the firings, in memory.
    MemoryFileStore files;
    HistoryLog history{files, clock, "C:\\Velmora\\"};
    Scheduler s{*this, *this, clock, flags, settings, {this, &monitor, &entrySettings}, &history};
    std::vector<std::string> log;
    std::deque<int> answers;                    // pre-task reminder answers, in order
    std::deque<std::optional<long long>> idle;  // idle readings; empty: 5 s idle
    bool closed = false;
    int seconds = 0;  // wall-clock seconds since the start

    void PressStart() override {
        log.push_back("start@" + std::to_string(seconds));
        s.BeginRun();
    }
    void PressCancel() override {
        log.push_back("cancel@" + std::to_string(seconds));
        s.EndRun();
    }
    void CloseMainWindow() override {
        log.push_back("close@" + std::to_string(seconds));
        closed = true;
    }
    void PerSecondTrayUpdate() override {}
    void WriteRunningStatus() override {}
    int ShowPreTaskReminder(int request) override {
        EXPECT_EQ(request, kTimedFiringRequest);
        log.push_back("reminder@" + std::to_string(seconds));
        EXPECT_TRUE(flags.ModalDialogOpen);
        reminderEnded = false;
        if (duringReminder) std::exchange(duringReminder, nullptr)();
        if (reminderEnded) return kReminderCancel;  // as the window answers when closed
        int a = answers.empty() ? kReminderOk : answers.front();
        if (!answers.empty()) answers.pop_front();
        return a;
    }
    void ShowMissedReminder(const LocalTime& due) override {
        log.push_back("missed-reminder " + std::to_string(due.hour) + ":" + PadNumber(due.minute, 2) + "@" +
                      std::to_string(seconds));
    }
    void EndPreTaskReminder() override {
        log.push_back("reminder-ended@" + std::to_string(seconds));
        reminderEnded = true;
    }
    std::function<void()> duringReminder;  // runs once while the next reminder is open
    bool reminderEnded = false;
    bool PerformTask(TaskKind kind) override {
        log.push_back(TaskCode(kind) + "@" + std::to_string(seconds));
        // The executor ends the program for these: Cancel, the window closed, no return.
        if (kind == TaskKind::Shutdown || kind == TaskKind::Restart || kind == TaskKind::Logoff) {
            s.EndRun();
            closed = true;
            return false;
        }
        return true;
    }
    std::optional<long long> GetIdleTime() override {
        if (idle.empty()) return 5;
        auto v = idle.front();
        idle.pop_front();
        return v;
    }

    void start(ScheduleKind kind, std::initializer_list<TaskKind> tasks, std::array<int, 3> hms = {0, 0, 0}) {
        s.kind = kind;
        for (TaskKind t : tasks) s.selection.Tick(t);
        using F = ScheduleField;
        if (kind == ScheduleKind::Countdown) {
            s.fields.Set(F::CountdownHours, hms[0]);
            s.fields.Set(F::CountdownMinutes, hms[1]);
            s.fields.Set(F::CountdownSeconds, hms[2]);
        } else if (kind == ScheduleKind::Idle) {
            s.fields.Set(F::IdleHours, hms[0]);
            s.fields.Set(F::IdleMinutes, hms[1]);
            s.fields.Set(F::IdleSeconds, hms[2]);
        }
        PressStart();
    }
    // Timer callbacks at the wall-clock rhythm given (ms between callbacks).
    void run(int count, int stepMs = 1000) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(stepMs);
            seconds = static_cast<int>((clock.NowMs() - start0) / 1000);
            s.OnTimer();
        }
    }
    std::int64_t start0 = clock.NowMs() - 400;
};

inline std::vector<std::string> L(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

}  // namespace vlm
