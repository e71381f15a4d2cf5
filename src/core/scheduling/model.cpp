#include "core/scheduling/model.h"

#include <algorithm>

#include "core/config/text_table.h"

namespace vlm {

namespace {
const Text kCodes[kTaskKindCount] = {Text::CodeShutdown,     Text::CodeRestart,   Text::CodeLogoff,
                                     Text::CodeStandby,      Text::CodeLock,      Text::CodeCloseProgram,
                                     Text::CodeDisconnect,   Text::CodeHibernate, Text::CodeOpenFile,
                                     Text::CodeCloseMonitor, Text::CodeReminder,  Text::CodeTimeSync};
}  // namespace

bool IsPowerKind(TaskKind kind) {
    switch (kind) {
        case TaskKind::Shutdown:
        case TaskKind::Restart:
        case TaskKind::Logoff:
        case TaskKind::Standby:
        case TaskKind::Hibernate: return true;
        default: return false;
    }
}

std::string TaskName(TaskKind kind) { return LoadText(Text::TaskNameShutdown + static_cast<int>(kind)); }
std::string TaskCode(TaskKind kind) { return LoadText(kCodes[static_cast<int>(kind)]); }

std::optional<TaskKind> TaskKindFromCode(const std::string& code) {
    for (int i = 0; i < kTaskKindCount; ++i)
        if (code == LoadText(kCodes[i])) return static_cast<TaskKind>(i);
    return std::nullopt;
}

// The schedule kinds' names follow their order from Text::ScheduleCountdown on.
std::string ScheduleName(ScheduleKind kind) { return LoadText(Text::ScheduleCountdown + static_cast<int>(kind)); }

EvaluationTimer TimerFor(ScheduleKind kind) {
    switch (kind) {
        case ScheduleKind::MultiRunningGeneral: return EvaluationTimer::TmrTask2;
        case ScheduleKind::MultiRunningAdvanced: return EvaluationTimer::TmrTask3;
        default: return EvaluationTimer::TmrTask;
    }
}

bool ShowsLiveStatus(ScheduleKind kind) {
    return kind == ScheduleKind::Idle || kind == ScheduleKind::MonitorMemory || kind == ScheduleKind::MonitorCpu ||
           kind == ScheduleKind::MonitorNetwork;
}

std::vector<TaskKind> ExcludedBy(TaskKind kind) {
    using T = TaskKind;
    switch (kind) {
        case T::Shutdown: return {T::Restart, T::Logoff, T::Standby, T::Lock, T::Hibernate};
        case T::Restart: return {T::Shutdown, T::Logoff, T::Standby, T::Lock, T::Hibernate};
        case T::Logoff: return {T::Shutdown, T::Restart, T::Standby, T::Lock, T::Hibernate};
        case T::Standby: return {T::Shutdown, T::Restart, T::Logoff, T::Hibernate};
        case T::Lock: return {T::Shutdown, T::Restart, T::Logoff};
        case T::Hibernate: return {T::Shutdown, T::Restart, T::Logoff, T::Standby};
        default: return {};
    }
}

bool TaskSelection::Any() const {
    return std::any_of(flags_.begin(), flags_.end(), [](bool b) { return b; });
}

std::vector<TaskKind> TaskSelection::Tick(TaskKind kind) {
    std::vector<TaskKind> cleared;
    for (TaskKind other : ExcludedBy(kind)) {
        if (Has(other)) cleared.push_back(other);
        flags_[static_cast<int>(other)] = false;
    }
    flags_[static_cast<int>(kind)] = true;
    return cleared;
}

std::vector<TaskKind> TaskSelection::Set(TaskKind kind, bool on) {
    if (on) return Tick(kind);
    Untick(kind);
    return {};
}

std::vector<TaskKind> PerformingOrder(const TaskSelection& selection) {
    using T = TaskKind;
    std::vector<TaskKind> order;
    for (T k : {T::Lock, T::CloseProgram, T::Disconnect, T::OpenFile, T::CloseMonitor, T::Reminder, T::TimeSync})
        if (selection.Has(k)) order.push_back(k);
    for (T k : {T::Shutdown, T::Restart, T::Logoff, T::Standby, T::Hibernate})
        if (selection.Has(k)) {
            order.push_back(k);
            break;
        }
    return order;
}

void RunCounters::ResetToSpan() {
    ResetElapsed();
    LeftHours = SpanHours;
    LeftMinutes = SpanMinutes;
    LeftSeconds = SpanSeconds;
    LeftTotal = SpanTotal();
}

void RunCounters::CountOneSecond() {
    CountElapsedSecond();
    if (--LeftSeconds == -1) {
        LeftSeconds = 59;
        if (--LeftMinutes == -1) {
            LeftMinutes = 59;
            if (--LeftHours == -1) {
                LeftHours = 23;
                --LeftDays;
            }
        }
    }
    --LeftTotal;
}

void RunCounters::CountElapsedSecond() {
    if (++ElapsedSeconds == 60) {
        ElapsedSeconds = 0;
        if (++ElapsedMinutes == 60) {
            ElapsedMinutes = 0;
            if (++ElapsedHours == 24) {
                ElapsedHours = 0;
                ++ElapsedDays;
            }
        }
    }
    ++ElapsedTotal;
}

}  // namespace vlm
