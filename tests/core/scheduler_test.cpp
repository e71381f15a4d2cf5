#include "core/scheduling/scheduler.h"

#include "base/errors.h"
#include "schedule_harness.h"

namespace vlm {
namespace {

using T = TaskKind;

TEST(Countdown, FiresOnTheTickAfterItReachesZero) {
    struct Case {
        const char* name;
        std::array<int, 3> hms;
        int repeats;
        bool exitAfter;
        std::vector<std::string> log;
    } cases[] = {
        {"0:0:0 fires on the first tick", {0, 0, 0}, 0, false, L({"start@0", "CM@1", "cancel@1"})},
        {"0:0:5 fires on the sixth tick", {0, 0, 5}, 0, false, L({"start@0", "CM@6", "cancel@6"})},
        {"two repeats of 0:0:3",
         {0, 0, 3},
         2,
         false,
         L({"start@0", "CM@4", "cancel@4", "start@4", "CM@8", "cancel@8", "start@8", "CM@12", "cancel@12"})},
        {"two repeats then exit",
         {0, 0, 3},
         2,
         true,
         L({"start@0", "CM@4", "cancel@4", "start@4", "CM@8", "cancel@8", "start@8", "CM@12", "cancel@12",
            "close@12"})},
    };
    for (const auto& c : cases) {
        Harness h;
        h.settings.SettingsChoices[3] = c.repeats;
        h.settings.SetFlag(SettingsFlag::ExitAfterTask, c.exitAfter);
        h.start(ScheduleKind::Countdown, {T::CloseMonitor}, c.hms);
        h.run(20);
        std::vector<std::string> expected = c.log;
        EXPECT_EQ(h.log, expected) << c.name;
        EXPECT_FALSE(h.s.Running()) << c.name;
        EXPECT_EQ(h.s.repeat.Phase, 0) << c.name;
    }
}

TEST(Countdown, ShutdownEndsTheProgramWithoutFurtherSteps) {
    Harness h;
    h.settings.SettingsChoices[3] = 5;
    h.settings.SetFlag(SettingsFlag::ExitAfterTask, true);
    h.start(ScheduleKind::Countdown, {T::Shutdown, T::CloseMonitor}, {0, 0, 2});
    h.run(5);
    EXPECT_EQ(h.log, L({"start@0", "CM@3", "SD@3"}));
    EXPECT_EQ(h.s.repeat.RepeatsLeft, 5);  // no repeat was started
}

TEST(Countdown, LockCompanionComesBeforeThePowerKind) {
    Harness h;
    h.start(ScheduleKind::Countdown, {T::Hibernate, T::Reminder, T::Lock}, {0, 0, 1});
    h.run(3);
    EXPECT_EQ(h.log, L({"start@0", "L@2", "RD@2", "H@2", "cancel@2"}));
}

TEST(PreTaskReminder, AnswersDecideWhatFollows) {
    struct Case {
        int answer;
        std::vector<std::string> log;
        int phase;
        bool running;
    } cases[] = {
        {kReminderOk, L({"start@0", "reminder@3", "CM@3", "start@3", "reminder@6", "CM@6", "cancel@6"}), 0, false},
        {kReminderCancel, L({"start@0", "reminder@3", "cancel@3"}), 0, false},
        {kReminderRestart, L({"start@0", "reminder@3", "cancel@3", "start@3"}), 1, true},
    };
    for (const auto& c : cases) {
        Harness h;
        h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
        h.settings.SettingsChoices[3] = 1;
        h.answers = {c.answer, kReminderOk};
        h.start(ScheduleKind::Countdown, {T::CloseMonitor}, {0, 0, 2});
        h.run(c.answer == kReminderOk ? 6 : 3);
        std::vector<std::string> expected = c.log;
        if (c.answer == kReminderOk) expected.insert(expected.begin() + 3, "cancel@3");
        EXPECT_EQ(h.log, expected) << c.answer;
        EXPECT_EQ(h.s.repeat.Phase, c.phase) << c.answer;
        EXPECT_EQ(h.s.Running(), c.running) << c.answer;
        EXPECT_FALSE(h.flags.ModalDialogOpen);
    }
}

TEST(PreTaskReminder, RestartReloadsTheRepeatCountAndFullCountdown) {
    Harness h;
    h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    h.settings.SettingsChoices[3] = 3;
    h.answers = {kReminderRestart};
    h.start(ScheduleKind::Countdown, {T::CloseMonitor}, {0, 1, 0});
    h.s.repeat.RepeatsLeft = 0;  // as if repeats had been used up
    h.s.counters.LeftTotal = 0;  // about to fire
    h.run(1);
    EXPECT_EQ(h.s.repeat.RepeatsLeft, 3);
    EXPECT_EQ(h.s.counters.LeftTotal, 60);
    EXPECT_EQ(h.s.counters.ElapsedTotal, 0);
}

// Each schedule kind of the one-second timer fires three seconds after Start and acts on
// the reminder's answer: Ok performs and ends the run (no repeats), Cancel ends it without
// performing, Restart tasks starts it afresh.
TEST(PreTaskReminder, EveryKindActsOnTheThreeAnswers) {
    struct NoReset : MonitorCondition {
        void TakeReading(int) override {}
        bool ResetHolds() override { return false; }
    };
    const ScheduleKind kinds[] = {ScheduleKind::Countdown, ScheduleKind::Idle, ScheduleKind::RunningOnce,
                                  ScheduleKind::MonitorMemory, ScheduleKind::MonitorProgram};
    const struct {
        int answer;
        std::vector<std::string> log;
        bool running;
    } answers[] = {
        {kReminderOk, L({"start@0", "reminder@3", "CM@3", "cancel@3"}), false},
        {kReminderCancel, L({"start@0", "reminder@3", "cancel@3"}), false},
        {kReminderRestart, L({"start@0", "reminder@3", "cancel@3", "start@3"}), true},
    };
    for (ScheduleKind kind : kinds) {
        for (const auto& a : answers) {
            Harness h;
            NoReset condition;
            h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
            h.answers = {a.answer};
            h.s.kind = kind;
            h.s.selection.Tick(T::CloseMonitor);
            h.monitor.target = &condition;
            h.s.fields.Set(ScheduleField::CountdownSeconds, 2);
            h.s.fields.Set(ScheduleField::IdleSeconds, 2);
            h.s.fields.Set(ScheduleField::OnceDay, 14);  // 15 December, 10:00:03
            h.s.fields.Set(ScheduleField::OnceHour, 10);
            h.s.fields.Set(ScheduleField::OnceSecond, 3);
            h.log.push_back("start@0");
            RunCounters span;
            span.SpanSeconds = 2;
            h.s.BeginRun({}, span);
            h.run(3);
            EXPECT_EQ(h.log, a.log) << ScheduleName(kind) << " " << a.answer;
            EXPECT_EQ(h.s.Running(), a.running) << ScheduleName(kind) << " " << a.answer;
            EXPECT_EQ(h.s.repeat.Phase, a.running ? 1 : 0) << ScheduleName(kind) << " " << a.answer;
            EXPECT_FALSE(h.flags.ModalDialogOpen);
        }
    }
}

// An "At once" request's reminder holds the running schedule: what passes meanwhile is
// neither counted nor caught up, and the count goes on where it stood.
TEST(PreTaskReminder, AtOnceHoldsTheRunningScheduleWhereItStood) {
    Harness h;
    h.start(ScheduleKind::Countdown, {T::CloseMonitor}, {0, 0, 30});
    h.run(2);
    ASSERT_EQ(h.s.counters.LeftTotal, 28);
    h.s.Suspend(true);
    h.run(3);
    h.s.Suspend(false);
    EXPECT_EQ(h.s.counters.LeftTotal, 28);
    h.run(1);
    EXPECT_EQ(h.s.counters.LeftTotal, 27);
    EXPECT_TRUE(h.s.Running());
}

TEST(Idle, ActivityRestartsTheSpan) {
    Harness h;
    h.start(ScheduleKind::Idle, {T::CloseMonitor}, {0, 0, 10});
    // The user types every few seconds for 12 s, then stops.
    for (int i = 0; i < 12; ++i) h.idle.push_back(i % 4 == 3 ? 0 : i % 4);
    h.run(12);
    EXPECT_EQ(h.log, L({"start@0"}));
    EXPECT_EQ(h.s.counters.LeftTotal, 10);  // the last reading, at 12 s, was activity
    h.run(10);
    EXPECT_EQ(h.log, L({"start@0"}));
    h.run(1);
    EXPECT_EQ(h.log, L({"start@0", "CM@23", "cancel@23"}));
}

TEST(Idle, FailedReadingDoesNotReset) {
    Harness h;
    h.start(ScheduleKind::Idle, {T::CloseMonitor}, {0, 0, 2});
    h.idle = {std::nullopt, std::nullopt, std::nullopt};
    h.run(3);
    EXPECT_EQ(h.log, L({"start@0", "CM@3", "cancel@3"}));
}

TEST(Idle, ZeroSpanFiresOnTheFirstIdleTick) {
    Harness h;
    h.start(ScheduleKind::Idle, {T::CloseMonitor}, {0, 0, 0});
    h.idle = {0, 0, 3};
    h.run(3);
    EXPECT_EQ(h.log, L({"start@0", "CM@3", "cancel@3"}));
}

struct OnceCase {
    const char* name;
    LocalTime start;
    int day, hour, minute, second;
    LocalTime target;
};

TEST(RunningOnce, TargetAcrossMonthAndYearEnds) {
    OnceCase cases[] = {
        {"day 31 from 15 April runs into 1 May", {2026, 4, 15, 12, 0, 0, 400}, 31, 0, 0, 0, {2026, 5, 1, 0, 0, 0}},
        {"today 10:00:00 started 10:00:05 goes to next month",
         {2026, 6, 10, 10, 0, 5, 400},
         10,
         10,
         0,
         0,
         {2026, 7, 10, 10, 0, 0}},
        {"past in December goes to January", {2026, 12, 20, 8, 0, 0, 400}, 5, 9, 30, 0, {2027, 1, 5, 9, 30, 0}},
        {"day 30 in February of a leap year", {2028, 2, 10, 0, 0, 0, 400}, 30, 6, 0, 0, {2028, 3, 1, 6, 0, 0}},
        {"day 29 of February, not leap", {2027, 2, 10, 0, 0, 0, 400}, 29, 0, 0, 0, {2027, 3, 1, 0, 0, 0}},
        {"later today", {2026, 12, 15, 10, 0, 0, 400}, 15, 22, 0, 0, {2026, 12, 15, 22, 0, 0}},
    };
    for (const auto& c : cases) {
        Harness h(c.start);
        h.s.kind = ScheduleKind::RunningOnce;
        h.s.selection.Tick(T::CloseMonitor);
        h.s.fields.Set(ScheduleField::OnceDay, c.day - 1);
        h.s.fields.Set(ScheduleField::OnceHour, c.hour);
        h.s.fields.Set(ScheduleField::OnceMinute, c.minute);
        h.s.fields.Set(ScheduleField::OnceSecond, c.second);
        h.PressStart();
        h.run(1);
        LocalTime now = h.clock.Local();
        const std::int64_t expectedLeft = LinearSeconds(c.target) - LinearSeconds(now);
        // Step 5 counts one second after the recomputation.
        EXPECT_EQ(h.s.counters.LeftTotal, expectedLeft - 1) << c.name;
        EXPECT_EQ(h.s.counters.LeftDays, (expectedLeft - 1) / 86400) << c.name;
    }
}

TEST(RunningOnce, FiresOnTheTargetSecondEvenWhenTheTimerIsLate) {
    for (int stepMs : {1000, 1200, 1700}) {
        Harness h({2026, 4, 30, 23, 59, 50, 900});
        h.s.kind = ScheduleKind::RunningOnce;
        h.s.selection.Tick(T::CloseMonitor);
        h.s.fields.Set(ScheduleField::OnceDay, 30);  // day 31: 1 May
        h.PressStart();
        std::string fired;
        for (int i = 0; i < 20 && fired.empty(); ++i) {
            h.run(1, stepMs);
            if (h.log.size() > 1) fired = h.log[1];
        }
        EXPECT_EQ(fired, "CM@10") << stepMs;  // at 1 May 00:00:00, not a month later
    }
}

// A time synchronization that finds the clock 3 s fast and sets it back.
class ClockSettingHarness : public Harness {
public:
    using Harness::Harness;
    bool PerformTask(TaskKind kind) override {
        const bool returned = Harness::PerformTask(kind);
        if (kind == T::TimeSync) clock.Jump(-3000);
        return returned;
    }
};

TEST(RunningOnce, ARepeatAimsAfterTheMomentThatFiredEvenWhenTheClockWentBack) {
    ClockSettingHarness h({2026, 12, 15, 9, 59, 57, 400});
    h.settings.SettingsChoices[3] = 1;  // one repeat
    h.s.kind = ScheduleKind::RunningOnce;
    h.s.selection.Tick(T::TimeSync);
    h.s.fields.Set(ScheduleField::OnceDay, 14);  // today, the 15th
    h.s.fields.Set(ScheduleField::OnceHour, 10);
    h.PressStart();
    h.run(10);
    EXPECT_EQ(h.log, L({"start@0", "TS@3", "cancel@3", "start@3"}));
    // The repeat waits for the same moment of next month.
    EXPECT_EQ(h.s.counters.LeftTotal + 1,
              LinearSeconds(LocalTime{2027, 1, 15, 10, 0, 0}) - LinearSeconds(h.clock.Local()));
}

TEST(Ticks, CountingFollowsTheWallClock) {
    // Each step: the clock is set by setMs (0: untouched), then the next callback arrives
    // afterMs later on the tick count.
    struct Step {
        int setMs, afterMs;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int elapsed;  // seconds counted afterwards
    } cases[] = {
        {"1.2 s gaps", std::vector<Step>(10, {0, 1200}), 12},
        {"4 s gap", {{0, 1000}, {0, 4000}, {0, 1000}}, 6},
        {"2 h asleep", {{0, 1000}, {0, 7200000}, {0, 1000}}, 3},
        {"clock set back an hour", {{0, 1000}, {-3600000, 1000}, {0, 1000}}, 3},
        {"clock set forward 4 s", {{0, 1000}, {4000, 1000}, {0, 1000}}, 3},
        {"clock set back 3 s", {{0, 1000}, {-3000, 1000}, {0, 1000}}, 3},
    };
    for (const auto& c : cases) {
        Harness h;
        h.start(ScheduleKind::Countdown, {T::CloseMonitor}, {1, 0, 0});
        for (const Step& step : c.steps) {
            h.clock.Jump(step.setMs);
            h.run(1, step.afterMs);
        }
        EXPECT_EQ(h.s.counters.ElapsedTotal, c.elapsed) << c.name;
        EXPECT_EQ(h.s.counters.LeftTotal, 3600 - c.elapsed) << c.name;
    }
}

TEST(Cancel, KeepsARestartingPhase) {
    Harness h;
    h.start(ScheduleKind::Countdown, {T::CloseMonitor}, {0, 0, 9});
    EXPECT_EQ(h.s.repeat.Phase, 1);
    h.s.repeat.Phase = 2;
    h.s.repeat.RepeatsLeft = 4;
    h.PressCancel();
    EXPECT_EQ(h.s.repeat.Phase, 2);
    h.PressStart();
    EXPECT_EQ(h.s.repeat.RepeatsLeft, 4);  // the remaining repeats are kept
    h.s.repeat.Phase = 1;
    h.PressCancel();
    EXPECT_EQ(h.s.repeat.Phase, 0);
    EXPECT_EQ(h.s.counters, RunCounters{});
}

// A repeat whose Start is refused leaves the program idle and fresh.
class RefusingHarness : public Harness {
public:
    int starts = 0;
    void PressStart() override {
        if (++starts > 1) {
            log.push_back("refused");
            return;
        }
        Harness::PressStart();
    }
};

TEST(Repeat, RefusedRestartLeavesAFreshState) {
    RefusingHarness h;
    h.settings.SettingsChoices[3] = 3;
    h.start(ScheduleKind::Countdown, {T::CloseMonitor}, {0, 0, 1});
    h.run(3);
    EXPECT_EQ(h.log, L({"start@0", "CM@2", "cancel@2", "refused"}));
    EXPECT_FALSE(h.s.Running());
    EXPECT_EQ(h.s.repeat.Phase, 0);
}

// An action that meets errors (a file that cannot be opened, a damaged list) before a
// shutdown in the same firing: the errors are shown only after the whole sequence, each
// once, so no box holds the shutdown back.
class FailingOpenHarness : public Harness {
public:
    bool PerformTask(TaskKind kind) override {
        if (kind == T::OpenFile) {
            ReportError("of.txt: damaged");
            ReportError("C:\\missing.doc: not found");
            ReportError("of.txt: damaged");
        }
        return Harness::PerformTask(kind);
    }
};

TEST(UnattendedFiring, ErrorsAreShownOnceAfterTheSequenceSoTheShutdownDoesNotWait) {
    FailingOpenHarness h;
    ErrorHandler previous = SetErrorHandler([&](const std::string& text) { h.log.push_back("box: " + text); });
    h.start(ScheduleKind::Countdown, {T::Shutdown, T::OpenFile});
    h.run(1);
    SetErrorHandler(previous);
    EXPECT_EQ(h.log, L({"start@0", "O@1", "SD@1", "box: of.txt: damaged\r\n\r\nC:\\missing.doc: not found"}));
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

TEST(RunningOnce, SleepingOverTheTargetFiresNothingAndAimsAtNextMonth) {
    Harness h({2026, 6, 10, 9, 59, 58, 400});
    h.s.kind = ScheduleKind::RunningOnce;
    h.s.selection.Tick(T::CloseMonitor);
    h.s.fields.Set(ScheduleField::OnceDay, 9);  // the 10th
    h.s.fields.Set(ScheduleField::OnceHour, 10);
    h.PressStart();
    h.run(1);
    h.run(1, 2 * 3600 * 1000);  // the machine slept for two hours
    EXPECT_EQ(h.log, L({"start@0"}));
    EXPECT_EQ(h.s.counters.LeftTotal + 1,
              LinearSeconds(LocalTime{2026, 7, 10, 10, 0, 0}) - LinearSeconds(h.clock.Local()));
}

}  // namespace
}  // namespace vlm
