// Postponing a firing from the pre-task reminder, and the schedules across sleep and wake.
#include <gtest/gtest.h>

#include "base/errors.h"
#include "core/config/text_table.h"
#include "core/scheduling/calendar.h"
#include "schedule_harness.h"

namespace vlm {
namespace {

using T = TaskKind;
using K = ScheduleKind;

GeneralGrid gridOf(std::initializer_list<int> boxes) {
    GeneralGrid g{};
    for (int b : boxes) g[static_cast<size_t>(b)] = true;
    return g;
}

struct NoReset : MonitorCondition {
    void TakeReading(int) override {}
    bool ResetHolds() override { return false; }
};

// Starts `kind` so that it fires at 10:00:00 or three seconds after Start (Start at 9:59:57),
// with Close monitor (and `extra`) chosen.
struct NightHarness : Harness {
    NightHarness() : Harness({2026, 12, 15, 9, 59, 57, 400}) {}
    NoReset condition;
    std::vector<std::string> boxes;
    ErrorHandler previous = SetErrorHandler([this](const std::string& text) { boxes.push_back(text); });
    ~NightHarness() override { SetErrorHandler(previous); }

    // The countdown, idle and monitor spans are `span` seconds.
    void begin(K kind, std::initializer_list<T> tasks = {T::CloseMonitor}, int span = 2) {
        s.kind = kind;
        for (T t : tasks) s.selection.Tick(t);
        monitor.target = &condition;
        s.fields.Set(ScheduleField::CountdownSeconds, span);
        s.fields.Set(ScheduleField::IdleSeconds, span);
        s.fields.Set(ScheduleField::OnceDay, 14);  // 15 December, 10:00:00
        s.fields.Set(ScheduleField::OnceHour, 10);
        s.grid = gridOf({kGridDaily, kGridHourly, kGridFirstMinute});  // every hour at :00
        s.advanced = {{"----000011010109", 0}};  // every day at 10:00:00
        RunCounters monitorSpan;
        monitorSpan.SpanSeconds = span;
        log.push_back("start@0");
        s.BeginRun({}, monitorSpan);
    }
};

const struct {
    const char* name;
    K kind;
} kAllKinds[] = {{"countdown", K::Countdown},        {"idle", K::Idle},
                 {"memory monitor", K::MonitorMemory}, {"running once", K::RunningOnce},
                 {"grid", K::MultiRunningGeneral},    {"advanced", K::MultiRunningAdvanced}};

bool timed(K kind) { return kind == K::RunningOnce || kind == K::MultiRunningGeneral || kind == K::MultiRunningAdvanced; }

// Postponed by 10 minutes (of 2 s each here): the reminder comes back after 20 s and the
// task is performed then; a one-second-timer kind ends its run as after any firing, a grid or
// advanced schedule goes on.
TEST(Postpone, EveryKindComesBackAfterTheSpan) {
    for (const auto& c : kAllKinds) {
        NightHarness h;
        h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
        h.s.SetPostponeMinuteSeconds(2);
        h.answers = {kReminderPostpone + 10, kReminderOk};
        h.begin(c.kind);
        h.run(4);
        ASSERT_TRUE(h.s.PostponedUntil()) << c.name;
        const LocalTime until = *h.s.PostponedUntil();
        EXPECT_EQ(until.hour * 3600 + until.minute * 60 + until.second, 10 * 3600 + 20) << c.name;
        h.run(30);
        std::vector<std::string> expected = L({"start@0", "reminder@3", "reminder@23", "CM@23"});
        if (!timed(c.kind) || c.kind == K::RunningOnce) expected.push_back("cancel@23");
        EXPECT_EQ(h.log, expected) << c.name;
        EXPECT_FALSE(h.s.PostponedUntil()) << c.name;
        EXPECT_EQ(h.s.Running(), c.kind == K::MultiRunningGeneral || c.kind == K::MultiRunningAdvanced) << c.name;
    }
}

TEST(Postpone, PostponingAgainAndRepeats) {
    NightHarness h;
    h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    h.settings.SettingsChoices[3] = 1;  // one repeat
    h.s.SetPostponeMinuteSeconds(1);
    h.answers = {kReminderPostpone + 5, kReminderPostpone + 5, kReminderOk, kReminderOk};
    h.begin(K::Countdown);
    h.run(20);
    EXPECT_EQ(h.log, L({"start@0", "reminder@3", "reminder@8", "reminder@13", "CM@13", "cancel@13", "start@13",
                        "reminder@16", "CM@16", "cancel@16"}));
}

// The tray's two entries: "Perform now" performs without asking again, "Cancel the
// postponed task" ends a one-second-timer run and leaves a grid running for its next moment.
TEST(Postpone, TrayPerformNowAndCancel) {
    for (const auto& c : kAllKinds) {
        for (bool performNow : {true, false}) {
            NightHarness h;
            h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
            h.answers = {kReminderPostpone + 30};
            h.begin(c.kind);
            h.run(5);
            ASSERT_TRUE(h.s.PostponedUntil()) << c.name;
            if (performNow)
                h.s.PerformPostponedNow();
            else
                h.s.CancelPostponed();
            EXPECT_FALSE(h.s.PostponedUntil()) << c.name;
            h.run(60 * 30 + 5);  // past the postponed moment: nothing comes back
            std::vector<std::string> expected = L({"start@0", "reminder@3"});
            if (performNow) expected.push_back("CM@5");
            const bool goesOn = c.kind == K::MultiRunningGeneral || c.kind == K::MultiRunningAdvanced;
            if (!goesOn) expected.push_back("cancel@5");
            EXPECT_EQ(h.log, expected) << c.name << " " << performNow;
            EXPECT_EQ(h.s.Running(), goesOn) << c.name;
        }
    }
}

// --- Sleep and wake -----------------------------------------------------------------------

// The computer sleeps from 9:59:59 for an hour and a half, across the schedule's moment.
TEST(Sleep, MomentsInsideTheGapAreReportedOnceAndNotPerformed) {
    const std::string line = "\r\n2026-12-15 10:00  " + TaskName(T::CloseMonitor);
    for (const auto& c : kAllKinds) {
        for (bool timerFirst : {false, true}) {
            NightHarness h;
            h.begin(c.kind, {T::CloseMonitor}, 5);
            h.run(2);
            h.s.PowerSuspend();
            h.clock.Advance(5400 * 1000);
            if (timerFirst) h.run(1, 0);  // the timer's callback before the resume message
            h.s.PowerResume();
            h.run(10);
            std::vector<std::string> performed(h.log.begin() + 1, h.log.end());
            if (!timed(c.kind)) {
                // Countdown and monitors count awake time, 4 more seconds after the wake; idle
                // counts its 6 afresh. A callback before the resume message counts its second.
                EXPECT_TRUE(h.boxes.empty()) << c.name;
                ASSERT_FALSE(performed.empty()) << c.name;
                const int at = (c.kind == K::Idle ? 5408 : 5406) - (timerFirst ? 1 : 0);
                EXPECT_EQ(performed[0], "CM@" + std::to_string(at)) << c.name << " " << timerFirst;
                continue;
            }
            std::string expected = LoadText(Text::MissedWhileAsleep) + line;
            if (c.kind == K::MultiRunningGeneral) expected += "\r\n2026-12-15 11:00  " + TaskName(T::CloseMonitor);
            EXPECT_EQ(h.boxes, std::vector<std::string>{expected}) << c.name << " " << timerFirst;
            EXPECT_TRUE(performed.empty()) << c.name << " " << performed.at(0);
        }
    }
}

TEST(Sleep, ASuspendAndResumeWithoutAGapMissNothing) {
    for (const auto& c : kAllKinds) {
        NightHarness h;
        h.begin(c.kind);
        h.run(1);
        h.s.PowerSuspend();
        h.run(1);
        h.s.PowerResume();
        h.run(2);
        EXPECT_TRUE(h.boxes.empty()) << c.name;
        EXPECT_EQ(h.log.at(1), "CM@3") << c.name;
    }
}

// A missed Reminder is shown once saying when it was due; the never-late kinds are not
// performed even when missed tasks are performed after waking; the latest firing is.
TEST(Sleep, MissedReminderShownOncePerformingTheLatestFiringSkipsTheNeverLateKinds) {
    for (bool performMissed : {false, true}) {
        NightHarness h;
        h.settings.PerformMissedTasks = performMissed;
        h.begin(K::MultiRunningGeneral, {T::Reminder, T::Shutdown, T::CloseMonitor});
        h.run(2);
        h.s.PowerSuspend();
        h.clock.Advance(3 * 3600 * 1000 - 1000);  // 9:59:59 to 12:59:58, three moments
        h.s.PowerResume();
        h.run(1);
        std::vector<std::string> expected = L({"start@0", "missed-reminder 12:00@2"});
        if (performMissed) expected.push_back("CM@2");
        EXPECT_EQ(h.log, expected) << performMissed;
        ASSERT_EQ(h.boxes.size(), 1u);
        EXPECT_NE(h.boxes[0].find("2026-12-15 11:00  "), std::string::npos) << h.boxes[0];
        EXPECT_NE(h.boxes[0].find(TaskName(T::Shutdown)), std::string::npos) << h.boxes[0];
        EXPECT_TRUE(h.s.Running());
    }
}

TEST(Sleep, PerformingAMissedRunningOnceGoesThroughTheReminderAndEndsTheRun) {
    NightHarness h;
    h.settings.PerformMissedTasks = true;
    h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
    h.begin(K::RunningOnce, {T::CloseMonitor, T::Hibernate});
    h.run(1);
    h.s.PowerSuspend();
    h.clock.Advance(600 * 1000);
    h.s.PowerResume();
    EXPECT_EQ(h.log, L({"start@0", "reminder@1", "CM@1", "cancel@1"}));
    EXPECT_EQ(h.boxes.size(), 1u);
}

// The computer sleeps for an hour and a half while the pre-task reminder of the 10:00 firing
// counts. A timed firing is missed: the reminder closes at the wake, nothing is performed and
// the firing is reported with the sleep's moments. A countdown, idle or monitor firing counts
// awake time: its reminder goes on and performs.
TEST(Sleep, ATimedFiringWhoseReminderCountedThroughTheSleepIsMissed) {
    for (const auto& c : kAllKinds) {
        NightHarness h;
        h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
        h.begin(c.kind);
        h.duringReminder = [&] {
            h.s.PowerSuspend();
            h.clock.Advance(5400 * 1000);
            h.s.PowerResume();
        };
        h.run(12);
        if (!timed(c.kind)) {
            EXPECT_EQ(h.log, L({"start@0", "reminder@3", "CM@3", "cancel@3"})) << c.name;
            EXPECT_TRUE(h.boxes.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(h.log, L({"start@0", "reminder@3", "reminder-ended@3"})) << c.name;
        std::string expected = LoadText(Text::MissedWhileAsleep) + "\r\n2026-12-15 10:00  " + TaskName(T::CloseMonitor);
        if (c.kind == K::MultiRunningGeneral) expected += "\r\n2026-12-15 11:00  " + TaskName(T::CloseMonitor);
        EXPECT_EQ(h.boxes, std::vector<std::string>{expected}) << c.name;
        EXPECT_TRUE(h.s.Running()) << c.name;  // running once aims at next month
    }
}

// An "At once" holds the schedule while its reminder is open, and the computer sleeps across
// the 10:00 moment meanwhile: the moment is reported as missed, never performed at the wake.
TEST(Sleep, AMomentASleepCoveredWhileAnAtOnceHeldTheScheduleIsReportedNotPerformed) {
    for (const auto& c : kAllKinds) {
        if (!timed(c.kind)) continue;
        NightHarness h;
        h.begin(c.kind, {T::CloseMonitor}, 5);
        h.run(1);
        h.s.Suspend(true);
        h.s.PowerSuspend();
        h.clock.Advance(1200 * 1000);  // to 10:19:58
        h.s.PowerResume();
        h.s.Suspend(false);
        h.run(3);
        EXPECT_EQ(h.log, L({"start@0"})) << c.name;
        EXPECT_EQ(h.boxes, std::vector<std::string>{LoadText(Text::MissedWhileAsleep) + "\r\n2026-12-15 10:00  " +
                                                    TaskName(T::CloseMonitor)})
            << c.name;
    }
}

TEST(Sleep, IdleCountsAfreshAfterAWake) {
    NightHarness h;
    h.begin(K::Idle, {T::CloseMonitor}, 10);
    h.run(6);
    h.s.PowerSuspend();
    h.clock.Advance(3600 * 1000);
    h.s.PowerResume();
    EXPECT_EQ(h.s.counters.LeftTotal, 10);
}

// The wake timer's moment: the next firing of a timed schedule, a postponed grid firing
// included; none for the kinds that count awake time.
TEST(WakeMoment, NextFiringOfTheTimedSchedules) {
    for (const auto& c : kAllKinds) {
        NightHarness h;
        h.begin(c.kind);
        std::optional<LocalTime> next = h.s.NextMoment();
        if (!timed(c.kind)) {
            EXPECT_FALSE(next) << c.name;
            continue;
        }
        ASSERT_TRUE(next) << c.name;
        EXPECT_EQ(LinearSeconds(*next), LinearSeconds(LocalTime{2026, 12, 15, 10, 0, 0})) << c.name;
        h.run(5);  // fired at 10:00:00
        next = h.s.NextMoment();
        if (c.kind == K::RunningOnce) {
            EXPECT_FALSE(next) << c.name;
            continue;
        }
        ASSERT_TRUE(next) << c.name;
        const LocalTime expected = c.kind == K::MultiRunningGeneral ? LocalTime{2026, 12, 15, 11, 0, 0}
                                                                     : LocalTime{2026, 12, 16, 10, 0, 0};
        EXPECT_EQ(LinearSeconds(*next), LinearSeconds(expected)) << c.name;
    }
}

TEST(WakeMoment, APostponedGridFiringAndAMovedRunningOnceTarget) {
    for (K kind : {K::MultiRunningGeneral, K::RunningOnce}) {
        NightHarness h;
        h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
        h.answers = {kReminderPostpone + 15};
        h.begin(kind);
        h.run(4);
        ASSERT_TRUE(h.s.NextMoment());
        EXPECT_EQ(LinearSeconds(*h.s.NextMoment()), LinearSeconds(LocalTime{2026, 12, 15, 10, 15, 0}));
    }
}

TEST(TaskCodes, NextMomentAcrossDaysWeekdaysAndTheLastYear) {
    const std::int64_t from = LinearSeconds(LocalTime{2026, 12, 15, 10, 0, 1});  // a Tuesday
    struct Case {
        const char* code;
        std::optional<LocalTime> next;
    } cases[] = {
        {"----000011010109", LocalTime{2026, 12, 16, 10, 0, 0}},  // daily at 10:00:00
        {"----003211010109", LocalTime{2026, 12, 21, 10, 0, 0}},  // Mondays
        {"----000000000000", LocalTime{2026, 12, 15, 10, 0, 1}},  // every second
        {"2027010100000009", LocalTime{2027, 1, 1, 0, 0, 0}},
        {"2026010100000009", std::nullopt},  // past
    };
    for (const auto& c : cases) {
        const std::optional<std::int64_t> next = NextCodeMoment(DecodeTaskCode(c.code), from, 400);
        EXPECT_EQ(next, c.next ? std::optional<std::int64_t>(LinearSeconds(*c.next)) : std::nullopt) << c.code;
    }
}

}  // namespace
}  // namespace vlm
