/*
 * Checks the scheduling model's plain data rules: which task kinds may be ticked together, the
 * order they are performed in, the name and code lookups, and the per-second counters. The
 * selection tests replay clicks through ticked() and read the outcome with chosen(). Click order
 * decides what survives, while the expected lists always follow the enum order.
 */
#include "core/scheduling/model.h"

#include <gtest/gtest.h>

namespace vlm {
namespace {

using T = TaskKind;

TaskSelection ticked(std::initializer_list<T> kinds) {
    TaskSelection s;
    for (T k : kinds) s.Tick(k);
    return s;
}

// Walks the numeric values from 0 to kTaskKindCount - 1, so clicking Lock then Standby still reads
// back as Standby, Lock.
std::vector<T> chosen(const TaskSelection& s) {
    std::vector<T> out;
    for (int i = 0; i < kTaskKindCount; ++i)
        if (s.Has(static_cast<T>(i))) out.push_back(static_cast<T>(i));
    return out;
}

// The last click wins a conflict: Hibernate after Standby leaves Hibernate, the reverse leaves
// Standby. Lock goes with Standby or Hibernate but not with Shutdown, and Reminder survives them
// all.
TEST(TaskSelection, CombinationRule) {
    struct Case {
        std::initializer_list<T> clicks;
        std::vector<T> result;
    } cases[] = {
        {{T::Lock, T::Standby}, {T::Standby, T::Lock}},
        {{T::Standby, T::Lock}, {T::Standby, T::Lock}},
        {{T::Lock, T::Standby, T::Shutdown}, {T::Shutdown}},
        {{T::Lock, T::Reminder, T::Shutdown}, {T::Shutdown, T::Reminder}},
        {{T::Lock, T::Standby, T::Hibernate}, {T::Lock, T::Hibernate}},
        {{T::Standby, T::Hibernate}, {T::Hibernate}},
        {{T::Hibernate, T::Standby}, {T::Standby}},
        {{T::Shutdown, T::Lock}, {T::Lock}},
        {{T::Restart, T::Logoff}, {T::Logoff}},
        {{T::CloseProgram, T::Disconnect, T::OpenFile, T::CloseMonitor, T::TimeSync, T::Restart},
         {T::Restart, T::CloseProgram, T::Disconnect, T::OpenFile, T::CloseMonitor, T::TimeSync}},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen(ticked(c.clicks)), c.result);

    TaskSelection s = ticked({T::Lock, T::Reminder});
    // Tick returns the kinds it cleared, here Lock but not Reminder.
    EXPECT_EQ(s.Tick(T::Shutdown), (std::vector<T>{T::Lock}));
    s.Set(T::Reminder, false);  // unticking clears nothing else
    EXPECT_EQ(chosen(s), (std::vector<T>{T::Shutdown}));
}

TEST(TaskSelection, PerformingOrderCompanionsFirstThenOnePowerKind) {
    TaskSelection s = ticked({T::TimeSync, T::Hibernate, T::Reminder, T::Lock, T::CloseProgram});
    EXPECT_EQ(PerformingOrder(s), (std::vector<T>{T::Lock, T::CloseProgram, T::Reminder, T::TimeSync, T::Hibernate}));
    EXPECT_EQ(PerformingOrder(ticked({T::OpenFile, T::Disconnect, T::CloseMonitor, T::Shutdown})),
              (std::vector<T>{T::Disconnect, T::OpenFile, T::CloseMonitor, T::Shutdown}));
    EXPECT_TRUE(PerformingOrder(TaskSelection{}).empty());
}

TEST(Model, NamesCodesAndTimers) {
    EXPECT_EQ(TaskName(T::TimeSync), "Time synchronization");
    EXPECT_EQ(TaskName(T::CloseProgram), "Close program");
    EXPECT_EQ(TaskCode(T::CloseMonitor), "CM");
    EXPECT_EQ(TaskKindFromCode("LO"), T::Logoff);
    // An unknown code gives no value instead of some default kind.
    EXPECT_FALSE(TaskKindFromCode("R0").has_value());
    EXPECT_EQ(ScheduleName(ScheduleKind::MultiRunningGeneral), "Multi-Running(general)");
    EXPECT_EQ(TimerFor(ScheduleKind::MultiRunningAdvanced), EvaluationTimer::TmrTask3);
    EXPECT_EQ(TimerFor(ScheduleKind::MonitorProgram), EvaluationTimer::TmrTask);
    EXPECT_TRUE(IsPowerKind(T::Hibernate));
    EXPECT_FALSE(IsPowerKind(T::Lock));
}

// One tick must ripple through several fields: 23:59:59 elapsed becomes one day, and 1:00:00 left
// becomes 0:59:59. The totals count separately, so ElapsedTotal goes from 0 to 1 whatever the
// split fields hold.
TEST(RunCounters, CarryAndBorrow) {
    RunCounters c;
    c.ElapsedHours = 23;
    c.ElapsedMinutes = 59;
    c.ElapsedSeconds = 59;
    c.LeftHours = 1;
    c.LeftTotal = 3600;
    c.CountOneSecond();
    EXPECT_EQ(c.ElapsedDays, 1);
    EXPECT_EQ(c.ElapsedHours, 0);
    EXPECT_EQ(c.ElapsedSeconds, 0);
    EXPECT_EQ(c.ElapsedTotal, 1);
    EXPECT_EQ(c.LeftHours, 0);
    EXPECT_EQ(c.LeftMinutes, 59);
    EXPECT_EQ(c.LeftSeconds, 59);
    EXPECT_EQ(c.LeftTotal, 3599);
}

}  // namespace
}  // namespace vlm
