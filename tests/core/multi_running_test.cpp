// The weekday grid and the advanced list on the one-second clock: what matches, what fires,
// in which order, and when the advanced schedule stops by itself.
#include <gtest/gtest.h>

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

// Records the status lines' elapsed count, and the settings each performed entry had.
class CalendarHarness : public Harness, public EntrySettings {
public:
    using Harness::Harness;
    std::vector<int> elapsedShown;
    std::string active;  // the settings loaded for the entry being performed

    void WriteRunningStatus() override { elapsedShown.push_back(s.counters.ElapsedTotal); }
    void Begin(const std::string& name) override {
        EXPECT_TRUE(active.empty()) << "an entry's settings were still active";
        active = name;
    }
    void End() override { active.clear(); }
    bool PerformTask(TaskKind kind) override {
        if (!active.empty()) log.push_back("[" + active + "]");
        return Harness::PerformTask(kind);
    }

    void startGrid(GeneralGrid grid, std::initializer_list<T> tasks) {
        s.grid = grid;
        start(K::MultiRunningGeneral, tasks);
    }
    void startAdvanced(std::vector<AdvancedRunEntry> entries) {
        entrySettings.target = this;
        s.advanced = std::move(entries);
        start(K::MultiRunningAdvanced, {});
    }
    // The log entries without the start.
    std::vector<std::string> fired() const { return {log.begin() + 1, log.end()}; }
};

TEST(GeneralGrid, MatchesTheMarkedDaysHoursAndMinutesAtSecondZero) {
    // 2026-12-14 is a Monday.
    const GeneralGrid dailyEightAndTwenty =
        gridOf({kGridDaily, kGridFirstHour + 8, kGridFirstHour + 20, kGridFirstMinute});
    const GeneralGrid mondayFridayHalfHours = gridOf({1, 5, kGridHourly, kGridFirstMinute, kGridFirstMinute + 30});
    const GeneralGrid everyMinute = gridOf({kGridDaily, kGridHourly, kGridMinutely});
    struct Case {
        const GeneralGrid* grid;
        LocalTime t;
        bool fires;
    } cases[] = {
        {&dailyEightAndTwenty, {2026, 12, 14, 8, 0, 0}, true},
        {&dailyEightAndTwenty, {2026, 12, 19, 20, 0, 0}, true},
        {&dailyEightAndTwenty, {2026, 12, 14, 8, 0, 1}, false},
        {&dailyEightAndTwenty, {2026, 12, 14, 8, 1, 0}, false},
        {&dailyEightAndTwenty, {2026, 12, 14, 9, 0, 0}, false},
        {&mondayFridayHalfHours, {2026, 12, 14, 13, 30, 0}, true},
        {&mondayFridayHalfHours, {2026, 12, 18, 0, 0, 0}, true},
        {&mondayFridayHalfHours, {2026, 12, 15, 13, 30, 0}, false},  // Tuesday
        {&mondayFridayHalfHours, {2026, 12, 20, 13, 0, 0}, false},   // Sunday
        {&mondayFridayHalfHours, {2026, 12, 14, 13, 15, 0}, false},
        {&everyMinute, {2026, 12, 20, 23, 59, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GridMatches(*c.grid, c.t), c.fires)
            << c.t.day << " " << c.t.hour << ":" << c.t.minute << ":" << c.t.second;
}

TEST(GeneralGrid, FiresAtEightAndTwentyEveryDayAndKeepsRunning) {
    CalendarHarness h({2026, 12, 14, 0, 0, 0, 400});
    h.startGrid(gridOf({kGridDaily, kGridFirstHour + 8, kGridFirstHour + 20, kGridFirstMinute}), {T::CloseMonitor});
    h.run(2 * 86400);
    EXPECT_EQ(h.fired(), L({"CM@28800", "CM@72000", "CM@115200", "CM@158400"}));
    EXPECT_TRUE(h.s.Running());
}

TEST(GeneralGrid, ElapsedLineCountsTheTimeSinceTheLastFiring) {
    CalendarHarness h({2026, 12, 14, 7, 59, 57, 400});
    h.startGrid(gridOf({kGridDaily, kGridFirstHour + 8, kGridFirstMinute}), {T::CloseMonitor});
    h.run(5);
    // 07:59:58, 07:59:59, 08:00:00 (fires: shows the second before), 08:00:01, 08:00:02.
    EXPECT_EQ(h.elapsedShown, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(h.fired(), L({"CM@3"}));
}

TEST(GeneralGrid, ALateCallbackFiresOnceAndARepeatedSecondNotAgain) {
    const GeneralGrid grid = gridOf({kGridDaily, kGridHourly, kGridMinutely});
    {
        // Callbacks 1.5 s apart across second 0: both seconds are evaluated, second 0 once.
        CalendarHarness h({2026, 12, 14, 8, 0, 57, 900});
        h.startGrid(grid, {T::CloseMonitor});
        h.run(4, 1500);
        EXPECT_EQ(h.fired(), L({"CM@3"}));
        EXPECT_EQ(h.s.counters.ElapsedTotal, 3);  // 08:01:00 to 08:01:03
    }
    {
        // The task sets the clock back two seconds: 08:01:00 comes again and fires nothing.
        CalendarHarness h({2026, 12, 14, 8, 0, 58, 400});
        h.startGrid(grid, {T::TimeSync});
        h.run(2);
        ASSERT_EQ(h.fired(), L({"TS@2"}));
        h.clock.Jump(-2000);
        h.run(3);
        EXPECT_EQ(h.fired(), L({"TS@2"}));
        // A clock set back by more than an hour starts afresh: its minutes fire again.
        h.clock.Jump(-2 * 3600 * 1000);
        h.run(60);
        EXPECT_EQ(h.fired().size(), 2u);
    }
}

TEST(GeneralGrid, PreTaskReminderAnswers) {
    struct Case {
        int answer;
        std::vector<std::string> log;
        bool running;
    } cases[] = {
        {kReminderOk, L({"reminder@2", "CM@2"}), true},
        {kReminderCancel, L({"reminder@2", "cancel@2"}), false},
        {kReminderRestart, L({"reminder@2"}), true},
    };
    for (const auto& c : cases) {
        CalendarHarness h({2026, 12, 14, 8, 0, 58, 400});
        h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
        h.answers = {c.answer};
        h.startGrid(gridOf({kGridDaily, kGridHourly, kGridMinutely}), {T::CloseMonitor});
        h.run(3);
        EXPECT_EQ(h.fired(), c.log) << c.answer;
        EXPECT_EQ(h.s.Running(), c.running) << c.answer;
        EXPECT_FALSE(h.flags.ModalDialogOpen);
    }
}

// --- The advanced list ------------------------------------------------------------------

TEST(TaskCodes, MatchTheirMoments) {
    struct Case {
        const char* code;
        LocalTime t;
        bool matches;
    } cases[] = {
        {"2005123124600100", {2005, 12, 31, 23, 59, 0}, true},
        {"2005123124600100", {2005, 12, 31, 23, 59, 1}, false},
        {"2005123124600100", {2006, 12, 31, 23, 59, 0}, false},
        // Every second of 08:30 on Mondays (2006-03-06 is a Monday).
        {"----003209310004", {2006, 3, 6, 8, 30, 0}, true},
        {"----003209310004", {2006, 3, 6, 8, 30, 59}, true},
        {"----003209310004", {2006, 3, 7, 8, 30, 0}, false},
        {"----003209310004", {2006, 3, 6, 8, 31, 0}, false},
        // Weekday codes never match a day of the month: 32 is not the 1st.
        {"----003200000009", {2006, 3, 1, 0, 0, 0}, false},   // a Wednesday
        {"----003800000009", {2006, 3, 26, 12, 0, 0}, true},  // Sunday
        // Hour 0 is code 01; 00 is every hour.
        {"----000001010009", {2006, 3, 1, 0, 0, 0}, true},
        {"----000001010009", {2006, 3, 1, 1, 0, 0}, false},
        {"----000000010109", {2006, 3, 1, 17, 0, 0}, true},
        // A field that is not a number means every value; a year that is not one, none.
        {"----00xx00010109", {2006, 3, 9, 17, 0, 0}, true},
        {"20x5000000000009", {2005, 3, 9, 17, 0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(CodeMatches(DecodeTaskCode(c.code), c.t), c.matches) << c.code;
}

TEST(TaskCodes, AllEntriesPast) {
    struct Case {
        const char* name;
        std::vector<const char*> codes;
        LocalTime now;
        bool past;
    } cases[] = {
        {"every year is never past", {"----000000000009"}, {2099, 1, 1, 0, 0, 0}, false},
        {"last Sunday of March 2006 is the 26th: before", {"2006033800000009"}, {2006, 3, 26, 23, 59, 58}, false},
        {"last Sunday of March 2006 is the 26th: after", {"2006033800000009"}, {2006, 3, 26, 23, 59, 59}, true},
        {"last Friday of a month where it has not passed", {"2026013619310009"}, {2026, 1, 30, 18, 29, 0}, false},
        {"last Friday of a month where it has passed", {"2026013619310009"}, {2026, 1, 30, 18, 31, 0}, true},
        {"every month of 2026 runs to the last Friday of December",
         {"2026003619310009"},
         {2026, 12, 25, 18, 29, 59},
         false},
        {"across the year end", {"2026003619310009"}, {2027, 1, 1, 0, 0, 0}, true},
        {"every day of February 2005 at 10:00:00, on the 28th at 09:59:59",
         {"2005020011010109"},
         {2005, 2, 28, 9, 59, 59},
         false},
        {"the same, at 10:00:00 exactly", {"2005020011010109"}, {2005, 2, 28, 10, 0, 0}, true},
        {"the same, on 1 March", {"2005020011010109"}, {2005, 3, 1, 8, 0, 0}, true},
        {"31 April runs into 1 May", {"2005043100000009"}, {2005, 4, 30, 23, 0, 0}, false},
        {"one entry still to come keeps the list alive",
         {"2005123124600100", "2007010101010109"},
         {2006, 6, 1, 0, 0, 0},
         false},
    };
    for (const auto& c : cases) {
        std::vector<AdvancedRunEntry> entries;
        for (const char* code : c.codes) entries.push_back({code, 0});
        EXPECT_EQ(AllEntriesPast(entries, c.now), c.past) << c.name;
    }
}

TEST(AdvancedSchedule, EntriesOfOneSecondArePerformedOnceEachThePowerKindLast) {
    // Every entry names 10:00:00 of every day; each run starts a second before.
    struct Case {
        const char* name;
        std::vector<AdvancedRunEntry> entries;
        std::vector<std::string> fired;
    } cases[] = {
        {"close monitor and shutdown", {{"----000011010100", 0}, {"----000011010109", 0}}, L({"CM@1", "SD@1"})},
        {"two reminders, each with its own settings",
         {{"----000011010110", 17}, {"----000011010110", 4711}},
         L({"[----000011010110-00017]", "RD@1", "[----000011010110-04711]", "RD@1"})},
        {"two disconnects hang up once", {{"----000011010106", 0}, {"----000011010106", 0}}, L({"D@1"})},
        {"shutdown and restart: only the shutdown", {{"----000011010101", 0}, {"----000011010100", 0}}, L({"SD@1"})},
        {"settings-bearing entries first, in list order, then the others in theirs",
         {{"----000011010111", 0}, {"----000011010109", 0}, {"----000011010105", 3}, {"----000011010104", 2}},
         L({"[----000011010105-00003]", "C@1", "[----000011010104-00002]", "L@1", "CM@1", "TS@1"})},
    };
    for (const auto& c : cases) {
        CalendarHarness h({2026, 12, 15, 9, 59, 59, 400});
        h.startAdvanced(c.entries);
        h.run(2);
        EXPECT_EQ(h.fired(), c.fired) << c.name;
        EXPECT_TRUE(h.s.selection.Flags() == TaskSelection{}.Flags()) << c.name;  // put back
    }
}

// Closing programs lets messages through, and Cancel may come with them: the firing ends
// after the entry in progress and reads nothing of the discarded run (AddressSanitizer).
TEST(AdvancedSchedule, CancelInsideAnEntryEndsTheFiringAfterIt) {
    struct CancellingHarness : CalendarHarness {
        using CalendarHarness::CalendarHarness;
        bool PerformTask(TaskKind kind) override {
            const bool returned = CalendarHarness::PerformTask(kind);
            if (kind == T::CloseProgram) PressCancel();
            return returned;
        }
    };
    CancellingHarness h({2026, 12, 15, 9, 59, 59, 400});
    // Two close-program entries, an open-file entry, a shutdown, all at 10:00:00.
    h.startAdvanced({{"----000011010105", 3}, {"----000011010105", 4}, {"----000011010104", 5},
                     {"----000011010100", 0}});
    h.run(3);
    EXPECT_EQ(h.fired(), L({"[----000011010105-00003]", "C@1", "cancel@1"}));
    EXPECT_FALSE(h.s.Running());
}

TEST(AdvancedSchedule, ALateCallbackFiresAnExactSecondOnceAndARepeatedSecondNotAgain) {
    const std::vector<AdvancedRunEntry> tenOClock = {{"----000011010109", 0}};  // 10:00:00 every day
    {
        // Callbacks 1.5 s apart: 10:00:00 is evaluated in a callback together with another second.
        CalendarHarness h({2026, 12, 15, 9, 59, 57, 900});
        h.startAdvanced(tenOClock);
        h.run(4, 1500);
        EXPECT_EQ(h.fired(), L({"CM@3"}));
    }
    {
        // The task sets the clock back two seconds: 10:00:00 comes again and fires nothing.
        CalendarHarness h({2026, 12, 15, 9, 59, 58, 400});
        h.startAdvanced(tenOClock);
        h.run(2);
        ASSERT_EQ(h.fired(), L({"CM@2"}));
        h.clock.Jump(-2000);
        h.run(3);
        EXPECT_EQ(h.fired(), L({"CM@2"}));
        EXPECT_TRUE(h.s.Running());
    }
}

TEST(AdvancedSchedule, PerSecondEntryFiresEverySecondOfItsMinute) {
    CalendarHarness h({2026, 12, 14, 8, 29, 58, 400});
    h.startAdvanced({{"----003209310009", 0}});  // Mondays, 08:30, every second
    h.run(63);
    EXPECT_EQ(h.fired().size(), 60u);
    EXPECT_EQ(h.fired().front(), "CM@2");
    EXPECT_EQ(h.fired().back(), "CM@61");
    EXPECT_EQ(h.elapsedShown.back(), 2);  // 08:31:00 and 08:31:01 since the last firing
}

TEST(AdvancedSchedule, TheLastMomentFiresThenStopsAndExitsWhenAsked) {
    for (bool exitAfter : {false, true}) {
        CalendarHarness h({2005, 12, 31, 23, 59, 57, 400});
        h.settings.SetFlag(SettingsFlag::ExitAfterTask, exitAfter);
        h.startAdvanced({{"2005123124606009", 0}});
        h.run(4);
        EXPECT_EQ(h.fired(), exitAfter ? L({"CM@2", "cancel@2", "close@2"}) : L({"CM@2", "cancel@2"})) << exitAfter;
        EXPECT_FALSE(h.s.Running());
    }
}

TEST(AdvancedSchedule, StopsWhenEveryEntryHasPassedWithoutFiring) {
    // The clock jumps over the last moment: nothing fires, the next second stops the run.
    CalendarHarness h({2005, 12, 31, 23, 59, 50, 400});
    h.startAdvanced({{"2005123124606009", 0}});
    h.run(1);
    h.run(1, 20000);
    EXPECT_EQ(h.fired(), L({"cancel@21"}));
}

TEST(AdvancedSchedule, ReminderAnswers) {
    struct Case {
        int answer;
        std::vector<std::string> log;
        bool running;
    } cases[] = {
        {kReminderOk, L({"reminder@1", "CM@1", "reminder@2", "CM@2"}), true},
        {kReminderCancel, L({"reminder@1", "cancel@1"}), false},
        // Restart tasks only skips this second; the next one fires.
        {kReminderRestart, L({"reminder@1", "reminder@2", "CM@2"}), true},
    };
    for (const auto& c : cases) {
        CalendarHarness h({2026, 12, 15, 9, 59, 59, 400});
        h.settings.SetFlag(SettingsFlag::RemindBeforeTask, true);
        h.answers = {c.answer, kReminderOk};
        // The selection the reminder sees is the kinds of this second.
        h.s.selection.Tick(T::Hibernate);
        h.startAdvanced({{"----000011010009", 0}});
        h.run(2);
        EXPECT_EQ(h.fired(), c.log) << c.answer;
        EXPECT_EQ(h.s.Running(), c.running) << c.answer;
        EXPECT_TRUE(h.s.selection.Has(T::Hibernate)) << c.answer;
        EXPECT_FALSE(h.s.selection.Has(T::CloseMonitor)) << c.answer;
    }
}

// An "At once" request's pre-task reminder holds the schedule for 30 s, across a moment
// of it: the moment fires once, at the first callback after the hold, never a month later.
TEST(HeldSchedule, AMomentThatCameDuringTheHoldFiresOnceAfterIt) {
    struct Case {
        const char* name;
        K kind;
    } cases[] = {{"running once", K::RunningOnce}, {"grid", K::MultiRunningGeneral},
                 {"advanced", K::MultiRunningAdvanced}};
    for (const auto& c : cases) {
        CalendarHarness h({2026, 12, 15, 9, 59, 50, 400});
        h.s.fields.Set(ScheduleField::OnceDay, 14);  // the 15th, 10:00:00
        h.s.fields.Set(ScheduleField::OnceHour, 10);
        if (c.kind == K::MultiRunningGeneral)
            h.startGrid(gridOf({kGridDaily, kGridFirstHour + 10, kGridFirstMinute}), {T::CloseMonitor});
        else if (c.kind == K::MultiRunningAdvanced)
            h.startAdvanced({{"----000011010109", 0}, {"----000011010209", 0}});  // the 15th and 16th
        else
            h.start(K::RunningOnce, {T::CloseMonitor});
        h.run(5);
        h.s.Suspend(true);
        h.run(30);  // 9:59:55 to 10:00:25, held
        h.s.Suspend(false);
        h.run(40);
        std::vector<std::string> performed;
        for (const std::string& e : h.fired())
            if (e.rfind("CM@", 0) == 0) performed.push_back(e);
        EXPECT_EQ(performed, L({"CM@36"})) << c.name;
    }
}

TEST(HeldSchedule, ACountdownHeldGoesOnWhereItStood) {
    Harness h;
    h.start(K::Countdown, {T::CloseMonitor}, {0, 0, 10});
    h.run(4);
    h.s.Suspend(true);
    h.run(30);
    h.s.Suspend(false);
    h.run(7);
    EXPECT_EQ(h.log, L({"start@0", "CM@41", "cancel@41"}));
}

}  // namespace
}  // namespace vlm
