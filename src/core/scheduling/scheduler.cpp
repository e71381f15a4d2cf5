#include "core/scheduling/scheduler.h"

#include <vector>

#include "base/errors.h"

namespace vlm {

Scheduler::Scheduler(ScheduleHost& host, TaskPerformer& performer, Clock& clock, ProgramFlags& flags,
                     const AppSettings& settings)
    : host_(host), performer_(performer), clock_(clock), flags_(flags), settings_(settings) {}

void Scheduler::BeginRun(const MonitorParams& params, const RunCounters& monitorSpan) {
    const EvaluationTimer timer = TimerFor(kind);
    counters = RunCounters{};
    if (timer == EvaluationTimer::TmrTask) {
        using F = ScheduleField;
        switch (kind) {
            case ScheduleKind::Countdown:
                counters.LeftHours = fields.Get(F::CountdownHours);
                counters.LeftMinutes = fields.Get(F::CountdownMinutes);
                counters.LeftSeconds = fields.Get(F::CountdownSeconds);
                break;
            case ScheduleKind::Idle:
                counters.SpanHours = fields.Get(F::IdleHours);
                counters.SpanMinutes = fields.Get(F::IdleMinutes);
                counters.SpanSeconds = fields.Get(F::IdleSeconds);
                counters.ResetToSpan();
                break;
            case ScheduleKind::RunningOnce: {
                // A repeat aims strictly after the moment that fired: performing the task
                // may have set the clock back (a time synchronization), and aiming from
                // the clock alone would perform the same moment twice.
                LocalTime from = clock_.Local();
                if (repeat.Phase == 2 && firedTarget_ && LinearSeconds(from) <= *firedTarget_)
                    from = FromLinearSeconds(*firedTarget_ + 1);
                onceTarget_ = runningOnceTarget(from);
                break;
            }
            default:  // the monitors
                monitor = params;
                counters.SpanHours = monitorSpan.SpanHours;
                counters.SpanMinutes = monitorSpan.SpanMinutes;
                counters.SpanSeconds = monitorSpan.SpanSeconds;
                counters.ResetToSpan();
                break;
        }
        if (repeat.Phase == 0) {
            repeat.Phase = 1;
            repeat.RepeatsLeft = settings_.Choice(SettingsChoice::RepeatCount);
        }
        if (kind != ScheduleKind::RunningOnce)
            counters.LeftTotal = counters.LeftHours * 3600 + counters.LeftMinutes * 60 + counters.LeftSeconds;
    }
    running_ = timer;
    ++runId_;
    pacer_.Start(LinearMilliseconds(clock_.Local()), clock_.TickCount64());
}

void Scheduler::EndRun() {
    running_.reset();
    ++runId_;
    if (repeat.Phase == 1) repeat.Phase = 0;
    counters = RunCounters{};
    monitor = MonitorParams{};
    grid = GeneralGrid{};
}

void Scheduler::Suspend(bool suspended) {
    // The seconds of the pause are not caught up: the run goes on from the current second.
    if (suspended_ && !suspended) pacer_.Start(LinearMilliseconds(clock_.Local()), clock_.TickCount64());
    suspended_ = suspended;
}

int Scheduler::NextDelayMs() { return SecondPacer::NextDelayMs(LinearMilliseconds(clock_.Local())); }

void Scheduler::OnTimer() {
    // A tick that waits in a modal dialog lets further callbacks of its timer arrive; they
    // are not evaluated until it has ended. Nor are they while an "At once" is performed:
    // the seconds that came meanwhile are caught up afterwards.
    if (inTick_ || !running_ || suspended_ || flags_.TaskSequenceRunning) return;
    const std::vector<std::int64_t> due = pacer_.Due(LinearMilliseconds(clock_.Local()), clock_.TickCount64());
    const unsigned run = runId_;
    // The processor and network probes measure the time since their previous reading: a
    // second reading a moment after the first covers almost none, so every second of a
    // callback shares the first one's.
    readingSeconds_ = static_cast<int>(due.size());
    inTick_ = true;
    for (std::int64_t second : due) {
        // A Cancel or a restart inside a tick ends the seconds of that run.
        if (!running_ || run != runId_) break;
        RunStep([&] { evaluateSecond(FromLinearSeconds(second)); });
    }
    inTick_ = false;
}

void Scheduler::evaluateSecond(const LocalTime& second) {
    switch (*running_) {
        case EvaluationTimer::TmrTask: TickTaskTimer(second); break;
        case EvaluationTimer::TmrTask2:
        case EvaluationTimer::TmrTask3: break;  // evaluated by the multi-running schedules
    }
}

void Scheduler::TickTaskTimer(const LocalTime& now) {
    RunStep([&] { host_.PerSecondTrayUpdate(); });
    if (kind == ScheduleKind::RunningOnce) {
        recomputeRunningOnce(now);
    } else if (monitorCondition_ && kind >= ScheduleKind::MonitorMemory && kind <= ScheduleKind::MonitorNetwork &&
               readingSeconds_ > 0) {
        const int seconds = readingSeconds_;
        readingSeconds_ = 0;
        RunStep([&] { monitorCondition_->TakeReading(seconds); });
    }
    RunStep([&] { host_.WriteRunningStatus(); });

    if (resetHolds()) {
        counters.ResetToSpan();
        return;
    }
    if (counters.LeftTotal != 0) {
        counters.CountOneSecond();
        return;
    }
    fire();
}

std::int64_t Scheduler::runningOnceTarget(const LocalTime& now) const {
    using F = ScheduleField;
    const int day = fields.Get(F::OnceDay) + 1;
    const int h = fields.Get(F::OnceHour), m = fields.Get(F::OnceMinute), s = fields.Get(F::OnceSecond);
    // This month's day and time, normalised (31 April is 1 May); if that has passed, next
    // month's (month 13 is January).
    std::int64_t target = LinearSeconds(now.year, now.month, day, h, m, s);
    if (target < LinearSeconds(now)) target = LinearSeconds(now.year, now.month + 1, day, h, m, s);
    return target;
}

void Scheduler::recomputeRunningOnce(const LocalTime& now) {
    // The target is fixed when the run starts: recomputing it from the current month on
    // every tick would move a day-31 target of 1 May to 31 May the moment May begins.
    // Only a target that has passed without firing (the clock jumped over it) moves on.
    std::int64_t left = onceTarget_ - LinearSeconds(now);
    if (left < 0) {
        onceTarget_ = runningOnceTarget(now);
        left = onceTarget_ - LinearSeconds(now);
    }
    counters.LeftTotal = static_cast<int>(left);
    counters.LeftDays = static_cast<int>(left / 86400);
    const std::int64_t r = left % 86400;
    counters.LeftHours = static_cast<int>(r / 3600);
    counters.LeftMinutes = static_cast<int>(r % 3600 / 60);
    counters.LeftSeconds = static_cast<int>(r % 60);
}

bool Scheduler::resetHolds() {
    switch (kind) {
        case ScheduleKind::Idle: {
            if (!idleProbe_) return false;
            // A failed reading does not reset the count.
            std::optional<long long> idle = idleProbe_->GetIdleTime();
            return idle && *idle == 0;
        }
        case ScheduleKind::MonitorMemory:
        case ScheduleKind::MonitorCpu:
        case ScheduleKind::MonitorNetwork:
        case ScheduleKind::MonitorProgram: return monitorCondition_ && monitorCondition_->ResetHolds();
        default: return false;
    }
}

void Scheduler::fire() {
    // Nothing of a firing waits on an error box: what went wrong is told once it is over.
    ErrorCollector errors;
    TaskSequenceScope sequence(flags_);
    if (settings_.Flag(SettingsFlag::RemindBeforeTask)) {
        flags_.ReminderAnswer = 0;  // a timed request, not an "At once" one
        flags_.ModalDialogOpen = true;
        int answer = kReminderOk;
        RunStep([&] { answer = host_.ShowPreTaskReminder(); });
        flags_.ModalDialogOpen = false;
        flags_.ReminderAnswer = answer;
        if (answer == kReminderCancel) {
            repeat.Phase = 0;
            host_.PressCancel();
            return;
        }
        if (answer == kReminderRestart) {
            repeat.Phase = 0;
            host_.PressCancel();
            host_.PressStart();
            return;
        }
    }
    if (kind == ScheduleKind::RunningOnce) firedTarget_ = onceTarget_;
    performSelection();
    if (!flags_.ActionReturned) return;  // the program is ending
    if (repeat.RepeatsLeft > 0) {
        --repeat.RepeatsLeft;
        repeat.Phase = 2;
        host_.PressCancel();
        host_.PressStart();
        // A repeat whose Start was refused leaves the program idle and fresh, so that the
        // next Start reads the repeat count again.
        repeat.Phase = Running() ? 1 : 0;
        return;
    }
    repeat.Phase = 0;
    host_.PressCancel();
    if (settings_.Flag(SettingsFlag::ExitAfterTask)) host_.CloseMainWindow();
}

void Scheduler::performSelection() {
    flags_.ActionReturned = true;
    // The selection is copied: performing a kind may change the main window.
    const TaskSelection chosen = selection;
    for (TaskKind k : PerformingOrder(chosen)) {
        RunStep([&] { performer_.PerformTask(k); });
        if (!flags_.ActionReturned) return;
    }
}

}  // namespace vlm
