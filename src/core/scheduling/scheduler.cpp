#include "core/scheduling/scheduler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

Scheduler::Scheduler(ScheduleHost& host, TaskPerformer& performer, Clock& clock, ProgramFlags& flags,
                     const AppSettings& settings, const ScheduleInputs& inputs, FiringRecorder* recorder)
    : host_(host),
      performer_(performer),
      clock_(clock),
      flags_(flags),
      settings_(settings),
      idleProbe_(inputs.idle),
      monitorCondition_(inputs.monitor),
      entrySettings_(inputs.entrySettings),
      recorder_(recorder) {}

namespace {
// Performs one kind: whether the call ran to its end (a call that threw did not).
bool performed(TaskPerformer& performer, TaskKind kind) {
    bool returned = false;
    RunStep([&] { returned = performer.PerformTask(kind); });
    return returned;
}
}  // namespace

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
    if (timer == EvaluationTimer::TmrTask3) {
        // Decoded once: every second compares each entry with the clock.
        decoded_.clear();
        decoded_.reserve(advanced.size());
        latest_.reset();
        bool everyYear = false;
        for (const AdvancedRunEntry& e : advanced) {
            decoded_.push_back(DecodeTaskCode(e.code));
            const std::optional<std::int64_t> latest = LatestMoment(decoded_.back());
            if (!latest)
                everyYear = true;
            else if (!latest_ || *latest > *latest_)
                latest_ = latest;
        }
        if (everyYear || advanced.empty()) latest_.reset();
    }
    running_ = timer;
    ++runId_;
    postponed_.reset();
    nextMoment_.reset();
    const LocalTime now = clock_.Local();
    lastEvaluated_ = LinearSeconds(now);  // the current second counts as seen
    pacer_.Start(LinearMilliseconds(now), clock_.TickCount64());
}

void Scheduler::EndRun() {
    running_.reset();
    missed_.reset();
    postponed_.reset();
    nextMoment_.reset();
    suspendSeen_ = false;
    missedAtReminder_.clear();
    ++runId_;
    if (repeat.Phase == 1) repeat.Phase = 0;
    counters = RunCounters{};
    monitor = MonitorParams{};
    grid = GeneralGrid{};
    advanced.clear();
    decoded_.clear();
    latest_.reset();
}

void Scheduler::Suspend(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    const LocalTime now = clock_.Local();
    if (suspended) {
        heldAfter_ = pacer_.Last();
        return;
    }
    // The seconds of the pause are not counted: the run goes on from the current second.
    // A moment that came meanwhile is not lost, though: the next callback performs it.
    pacer_.Start(LinearMilliseconds(now), clock_.TickCount64());
    const std::int64_t to = LinearSeconds(now);
    if (running_ && to > heldAfter_)
        missed_ = MissedSeconds{std::max(heldAfter_ + 1, to - kMaxHeldCatchUp + 1), to, suspendSeen_};
}

void Scheduler::catchUpHeld(const MissedSeconds& held) {
    // Only the first moment that matches fires: a long pause performs its task once.
    switch (*running_) {
        case EvaluationTimer::TmrTask:
            // The countdown, idle and monitor spans were held, and go on where they stood.
            if (kind == ScheduleKind::RunningOnce && onceTarget_ >= held.from && onceTarget_ <= held.to &&
                firedTarget_ != onceTarget_)
                TickTaskTimer(FromLinearSeconds(onceTarget_));
            return;
        case EvaluationTimer::TmrTask2:
            for (std::int64_t s = held.from; s <= held.to; ++s)
                if (GridMatches(grid, FromLinearSeconds(s))) return tickGeneral(FromLinearSeconds(s), replayed(s));
            return;
        case EvaluationTimer::TmrTask3:
            for (std::int64_t s = held.from; s <= held.to; ++s) {
                const LocalTime t = FromLinearSeconds(s);
                for (const DecodedCode& code : decoded_)
                    if (code.task >= 0 && code.task < kTaskKindCount && CodeMatches(code, t))
                        return tickAdvanced(t, replayed(s));
            }
            return;
    }
}

int Scheduler::NextDelayMs() { return SecondPacer::NextDelayMs(LinearMilliseconds(clock_.Local())); }

void Scheduler::OnTimer() {
    // A tick that waits in a modal dialog lets further callbacks of its timer arrive; they
    // are not evaluated until it has ended. Nor are they while an "At once" is performed:
    // the seconds that came meanwhile are caught up afterwards.
    if (inTick_ || !running_ || suspended_ || flags_.TaskSequenceRunning) return;
    const unsigned run = runId_;
    if (const std::optional<MissedSeconds> held = std::exchange(missed_, std::nullopt)) {
        inTick_ = true;
        RunStep([&] {
            if (held->slept)
                wake(held->from, held->to);
            else
                catchUpHeld(*held);
        });
        inTick_ = false;
        if (!running_ || run != runId_) return;
    }
    const std::int64_t before = pacer_.Last();
    const std::vector<std::int64_t> due = pacer_.Due(LinearMilliseconds(clock_.Local()), clock_.TickCount64());
    if (due.size() == 1 && due[0] != before + 1) {
        // A jump: the clock was set, or the computer slept. After a suspend the seconds
        // between are the sleep's; the current one is evaluated as usual.
        nextMoment_.reset();
        if (suspendSeen_ && due[0] - before > SecondPacer::kMaxCatchUp) {
            inTick_ = true;
            RunStep([&] { wake(before + 1, due[0] - 1); });
            inTick_ = false;
            if (!running_ || run != runId_) return;
        }
    }
    // The processor and network probes measure the time since their previous reading: a
    // second reading a moment after the first covers almost none, so every second of a
    // callback shares the first one's.
    readingSeconds_ = static_cast<int>(due.size());
    inTick_ = true;
    for (std::int64_t second : due) {
        // A Cancel or a restart inside a tick ends the seconds of that run.
        if (!running_ || run != runId_) break;
        RunStep([&] { evaluateSecond(second); });
    }
    inTick_ = false;
}

void Scheduler::evaluateSecond(std::int64_t second) {
    evaluatedSecond_ = second;
    const LocalTime now = FromLinearSeconds(second);
    if (performPendingIfDue(second) && !running_) return;
    switch (*running_) {
        case EvaluationTimer::TmrTask: TickTaskTimer(now); break;
        case EvaluationTimer::TmrTask2: tickGeneral(now, replayed(second)); break;
        case EvaluationTimer::TmrTask3: tickAdvanced(now, replayed(second)); break;
    }
}

bool Scheduler::replayed(std::int64_t second) {
    if (second > lastEvaluated_ || lastEvaluated_ - second > kReplayGuardSeconds) {
        lastEvaluated_ = second;
        return false;
    }
    return true;
}

int Scheduler::askPreTaskReminder() {
    flags_.ModalDialogOpen = true;
    reminderOpen_ = true;
    reminderSlept_ = false;
    int answer = kReminderOk;
    RunStep([&] { answer = host_.ShowPreTaskReminder(kTimedFiringRequest); });
    reminderOpen_ = false;
    flags_.ModalDialogOpen = false;
    if (std::exchange(reminderSlept_, false)) answer = kReminderMissed;
    return answer;
}

bool Scheduler::timedRun() const {
    return running_ && (*running_ != EvaluationTimer::TmrTask || kind == ScheduleKind::RunningOnce);
}

void Scheduler::missedAtReminder(std::vector<TaskKind> kinds, std::vector<BearingEntry> bearing) {
    const std::int64_t moment =
        *running_ == EvaluationTimer::TmrTask ? onceTarget_ : evaluatedSecond_;
    missedAtReminder_.push_back({moment, std::move(kinds), std::move(bearing)});
}

void Scheduler::tickGeneral(const LocalTime& now, bool replay) {
    RunStep([&] { host_.PerSecondTrayUpdate(); });
    // Counted on every second, also on one that fires: the firing second shows the count of
    // the one before, the next second shows 1 again.
    counters.CountElapsedSecond();
    RunStep([&] { host_.WriteRunningStatus(); });
    if (replay || !GridMatches(grid, now)) return;
    counters.ResetElapsed();
    fireGeneral(true);
}

void Scheduler::fireGeneral(bool remind) {
    ErrorCollector errors;
    TaskSequenceScope sequence(flags_);
    RecordedFiring record(recorder_, kind);
    nextMoment_.reset();
    if (remind && settings_.Flag(SettingsFlag::RemindBeforeTask)) {
        const int answer = askPreTaskReminder();
        const std::vector<TaskKind> kinds = PerformingOrder(selection);
        if (postponedBy(answer, {}, {})) return record.All(kinds, FiringOutcome::Postponed);
        if (answer == kReminderMissed)
            missedAtReminder(kinds, {});
        else if (answer != kReminderOk)
            record.All(kinds, FiringOutcome::Cancelled);
        if (answer == kReminderCancel) host_.PressCancel();
        if (answer != kReminderOk) return;  // Restart tasks: this minute is skipped
    }
    performSelection();
}

bool Scheduler::advancedPast(const LocalTime& now) const { return latest_ && *latest_ <= LinearSeconds(now); }

void Scheduler::tickAdvanced(const LocalTime& now, bool replay) {
    RunStep([&] { host_.PerSecondTrayUpdate(); });
    const bool past = advancedPast(now);
    std::vector<TaskKind> matched;      // each kind once, in the order first matched
    std::vector<BearingEntry> bearing;  // the settings-bearing entries, in list order
    for (size_t i = 0; !replay && i < decoded_.size(); ++i) {
        const DecodedCode& code = decoded_[i];
        // An entry whose task number names no kind has nothing to perform.
        if (code.task < 0 || code.task >= kTaskKindCount || !CodeMatches(code, now)) continue;
        counters.ResetElapsed();
        const auto k = static_cast<TaskKind>(code.task);
        // Copied: Cancel during the firing discards the run's entries.
        if (IsSettingsBearing(code.task)) bearing.push_back({k, advanced[i]});
        if (std::find(matched.begin(), matched.end(), k) == matched.end()) matched.push_back(k);
    }
    if (matched.empty()) {
        if (past && !postponed_) {
            host_.PressCancel();
            return;
        }
        counters.CountElapsedSecond();
        RunStep([&] { host_.WriteRunningStatus(); });
        return;
    }
    fireAdvanced(matched, bearing, past);
}

void Scheduler::fireAdvanced(const std::vector<TaskKind>& matched, const std::vector<BearingEntry>& bearing,
                             bool past, bool remind) {
    using T = TaskKind;
    ErrorCollector errors;
    TaskSequenceScope sequence(flags_);
    RecordedFiring record(recorder_, kind);
    // The pre-task reminder lists exactly the kinds of this second.
    const TaskSelection saved = selection;
    selection.Clear();
    for (T k : matched) selection.Assign(k, true);
    auto has = [&](T k) { return std::find(matched.begin(), matched.end(), k) != matched.end(); };
    nextMoment_.reset();
    if (remind && settings_.Flag(SettingsFlag::RemindBeforeTask)) {
        const int answer = askPreTaskReminder();
        if (postponedBy(answer, matched, bearing)) {
            selection = saved;
            return record.All(matched, FiringOutcome::Postponed);
        }
        if (answer == kReminderMissed) missedAtReminder(matched, bearing);
        if (answer != kReminderOk) {
            if (answer != kReminderMissed) record.All(matched, FiringOutcome::Cancelled);
            selection = saved;
            if (answer == kReminderCancel) host_.PressCancel();
            return;  // Restart tasks: this second is skipped
        }
    }
    // Closing programs and opening files let messages through, so Cancel may be pressed
    // meanwhile: the run ends after the entry in progress.
    const unsigned run = runId_;
    bool returned = true;
    auto goOn = [&] { return returned && running_ && run == runId_; };
    auto perform = [&](T k) { returned = performed(performer_, k); };
    // Each settings-bearing entry once, with its own settings.
    for (const BearingEntry& e : bearing) {
        if (!goOn()) break;
        returned = performEntry(e);
    }
    // The others once each, whatever number of entries named them.
    for (T k : {T::Disconnect, T::CloseMonitor, T::TimeSync})
        if (goOn() && has(k)) perform(k);
    for (T k : {T::Shutdown, T::Restart, T::Logoff, T::Standby, T::Hibernate}) {
        if (!has(k)) continue;
        // A power kind may end the program, which saves the selection: the user's own.
        selection = saved;
        if (goOn()) perform(k);
        break;
    }
    selection = saved;
    if (goOn() && past) {
        host_.PressCancel();
        if (settings_.Flag(SettingsFlag::ExitAfterTask)) host_.CloseMainWindow();
    }
}

bool Scheduler::performEntry(const BearingEntry& entry) {
    if (!entrySettings_) return performed(performer_, entry.task);
    // Active exactly for the perform call, also when it fails.
    struct Active {
        EntrySettings& settings;
        ~Active() {
            RunStep([&] { settings.End(); });
        }
    } active{*entrySettings_};
    RunStep([&] { entrySettings_->Begin(EntrySettingsName(entry.entry)); });
    return performed(performer_, entry.task);
}

void Scheduler::TickTaskTimer(const LocalTime& now) {
    RunStep([&] { host_.PerSecondTrayUpdate(); });
    if (postponed_ && kind != ScheduleKind::RunningOnce) {
        // A postponed countdown, idle or monitor firing counts its span, not the schedule.
        RunStep([&] { host_.WriteRunningStatus(); });
        if (--postponed_->secondsLeft > 0) return;
        postponed_.reset();
        fire();
        return;
    }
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

void Scheduler::fire(bool remind) {
    // Nothing of a firing waits on an error box: what went wrong is told once it is over.
    ErrorCollector errors;
    TaskSequenceScope sequence(flags_);
    RecordedFiring record(recorder_, kind);
    postponed_.reset();
    nextMoment_.reset();
    if (remind && settings_.Flag(SettingsFlag::RemindBeforeTask)) {
        const int answer = askPreTaskReminder();
        const std::vector<TaskKind> kinds = PerformingOrder(selection);
        if (postponedBy(answer, {}, {})) return record.All(kinds, FiringOutcome::Postponed);
        if (answer == kReminderMissed) {
            // The target passed while the computer slept: it moves on, as after any sleep.
            missedAtReminder(kinds, {});
            return;
        }
        if (answer == kReminderCancel || answer == kReminderRestart) record.All(kinds, FiringOutcome::Cancelled);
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
    if (!performSelection()) return;  // the program is ending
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

bool Scheduler::performSelection() {
    // The selection is copied: performing a kind may change the main window.
    const TaskSelection chosen = selection;
    for (TaskKind k : PerformingOrder(chosen)) {
        if (!performed(performer_, k)) return false;
    }
    return true;
}

// --- Postponing --------------------------------------------------------------------------

bool Scheduler::postponedBy(int answer, const std::vector<TaskKind>& matched,
                            const std::vector<BearingEntry>& bearing) {
    if (answer <= kReminderPostpone || !running_) return false;
    const std::int64_t span = static_cast<std::int64_t>(answer - kReminderPostpone) * postponeMinuteSeconds_;
    Postponed p;
    p.until = LinearSeconds(clock_.Local()) + span;
    if (*running_ == EvaluationTimer::TmrTask) {
        if (kind == ScheduleKind::RunningOnce) {
            onceTarget_ += span;
            p.until = onceTarget_;
        } else {
            p.secondsLeft = span;
        }
    } else {
        p.pending = true;
        p.matched = matched;
        p.bearing = bearing;
    }
    postponed_ = std::move(p);
    nextMoment_.reset();
    RunStep([&] { host_.WriteRunningStatus(); });
    RunStep([&] { host_.PerSecondTrayUpdate(); });
    return true;
}

bool Scheduler::performPendingIfDue(std::int64_t second) {
    if (!postponed_ || !postponed_->pending || second < postponed_->until) return false;
    const Postponed p = std::move(*postponed_);
    postponed_.reset();
    nextMoment_.reset();
    if (*running_ == EvaluationTimer::TmrTask2)
        fireGeneral(true);
    else
        fireAdvanced(p.matched, p.bearing, advancedPast(FromLinearSeconds(second)), true);
    return true;
}

std::optional<LocalTime> Scheduler::PostponedUntil() const {
    if (!postponed_) return std::nullopt;
    return FromLinearSeconds(postponed_->until);
}

void Scheduler::PerformPostponedNow() {
    if (!postponed_ || !running_ || inTick_ || flags_.TaskSequenceRunning) return;
    const Postponed p = std::move(*postponed_);
    postponed_.reset();
    nextMoment_.reset();
    inTick_ = true;
    RunStep([&] {
        switch (*running_) {
            case EvaluationTimer::TmrTask: fire(false); break;
            case EvaluationTimer::TmrTask2: fireGeneral(false); break;
            case EvaluationTimer::TmrTask3: fireAdvanced(p.matched, p.bearing, advancedPast(clock_.Local()), false); break;
        }
    });
    inTick_ = false;
}

void Scheduler::CancelPostponed() {
    if (!postponed_ || !running_ || inTick_ || flags_.TaskSequenceRunning) return;
    const bool pending = postponed_->pending;
    postponed_.reset();
    nextMoment_.reset();
    // A postponed countdown, idle, monitor or running-once firing ends as its reminder's
    // Cancel would; a grid or advanced schedule goes on with its next moments.
    if (!pending || (*running_ == EvaluationTimer::TmrTask3 && advancedPast(clock_.Local()))) {
        repeat.Phase = 0;
        host_.PressCancel();
        return;
    }
    RunStep([&] { host_.WriteRunningStatus(); });
    RunStep([&] { host_.PerSecondTrayUpdate(); });
}

// --- Sleep and wake -------------------------------------------------------------------------

bool Scheduler::NeverLate(TaskKind k) {
    using T = TaskKind;
    return k == T::Shutdown || k == T::Restart || k == T::Logoff || k == T::Standby || k == T::Hibernate ||
           k == T::CloseProgram || k == T::Disconnect || k == T::OpenFile;
}

void Scheduler::PowerSuspend() {
    suspendSeen_ = true;
    suspendedAt_ = LinearSeconds(clock_.Local());
}

void Scheduler::PowerResume() {
    if (!suspendSeen_ || !running_) {
        suspendSeen_ = false;
        return;
    }
    if (inTick_ || suspended_ || flags_.TaskSequenceRunning) {
        // A firing or an "At once" holds the schedule. A short sleep lost nothing; a longer
        // one is reported when the hold ends (the suspend stays seen), and a firing whose
        // reminder was counting is missed rather than performed late.
        if (LinearSeconds(clock_.Local()) - suspendedAt_ <= SecondPacer::kMaxCatchUp) {
            suspendSeen_ = false;
            return;
        }
        if (reminderOpen_ && timedRun() && !std::exchange(reminderSlept_, true))
            RunStep([&] { host_.EndPreTaskReminder(); });
        return;
    }
    suspendSeen_ = false;
    const LocalTime now = clock_.Local();
    const std::int64_t last = pacer_.Last(), current = LinearSeconds(now);
    // A suspend and resume with no gap (or one a late timer explains) lost nothing.
    if (current - last <= SecondPacer::kMaxCatchUp) return;
    pacer_.Start(LinearMilliseconds(now), clock_.TickCount64());
    lastEvaluated_ = std::max(lastEvaluated_, current);
    const unsigned run = runId_;
    inTick_ = true;
    RunStep([&] { wake(last + 1, current); });
    inTick_ = false;
    if (running_ && run == runId_) RunStep([&] { host_.WriteRunningStatus(); });
}

void Scheduler::wake(std::int64_t from, std::int64_t to) {
    suspendSeen_ = false;
    nextMoment_.reset();
    std::vector<MissedFiring> missed = std::exchange(missedAtReminder_, {});
    if (!running_ || (to < from && missed.empty())) return;
    from = std::max(from, to - kMaxSleepLookBack + 1);
    if (postponed_ && postponed_->pending && postponed_->until >= from && postponed_->until <= to) {
        missed.push_back({postponed_->until,
                          postponed_->matched.empty() ? PerformingOrder(selection) : postponed_->matched,
                          postponed_->bearing});
        postponed_.reset();
    }
    switch (*running_) {
        case EvaluationTimer::TmrTask:
            if (kind == ScheduleKind::RunningOnce) {
                if (onceTarget_ >= from && onceTarget_ <= to && firedTarget_ != onceTarget_) {
                    missed.push_back({onceTarget_, PerformingOrder(selection), {}});
                    postponed_.reset();
                }
            } else {
                // Countdown, idle and monitor spans count awake time; idle starts afresh.
                if (kind == ScheduleKind::Idle && !postponed_) counters.ResetToSpan();
                if (postponed_) postponed_->until = to + postponed_->secondsLeft;
            }
            break;
        case EvaluationTimer::TmrTask2:
            for (auto m = NextGridMoment(grid, from); m && *m <= to; m = NextGridMoment(grid, *m + 1))
                missed.push_back({*m, PerformingOrder(selection), {}});
            break;
        case EvaluationTimer::TmrTask3:
            for (std::int64_t day = from / 86400; day * 86400 <= to; ++day) {
                // Only the entries whose date matches this day are looked at second by second.
                std::vector<size_t> today;
                for (size_t i = 0; i < decoded_.size(); ++i) {
                    DecodedCode date = decoded_[i];
                    date.hour = date.minute = date.second = 0;
                    if (date.task >= 0 && date.task < kTaskKindCount && CodeMatches(date, FromLinearSeconds(day * 86400)))
                        today.push_back(i);
                }
                if (today.empty()) continue;
                for (std::int64_t s = std::max(from, day * 86400); s <= std::min(to, day * 86400 + 86399); ++s) {
                    const LocalTime t = FromLinearSeconds(s);
                    MissedFiring f{s, {}, {}};
                    for (size_t i : today) {
                        if (!CodeMatches(decoded_[i], t)) continue;
                        const auto k = static_cast<TaskKind>(decoded_[i].task);
                        if (IsSettingsBearing(decoded_[i].task)) f.bearing.push_back({k, advanced[i]});
                        if (std::find(f.kinds.begin(), f.kinds.end(), k) == f.kinds.end()) f.kinds.push_back(k);
                    }
                    if (!f.kinds.empty()) missed.push_back(std::move(f));
                }
            }
            break;
    }
    if (missed.empty()) return;
    std::sort(missed.begin(), missed.end(), [](const MissedFiring& a, const MissedFiring& b) { return a.moment < b.moment; });

    ErrorCollector errors;  // one box after the wake, which holds nothing back
    std::string text = LoadText(Text::MissedWhileAsleep);
    constexpr size_t kLinesShown = 20;
    for (size_t i = 0; i < missed.size() && i < kLinesShown; ++i) {
        const LocalTime t = FromLinearSeconds(missed[i].moment);
        std::string line = PadNumber(t.year, 4) + "-" + PadNumber(t.month, 2) + "-" + PadNumber(t.day, 2) + " " +
                           PadNumber(t.hour, 2) + ":" + PadNumber(t.minute, 2) + "  ";
        for (size_t k = 0; k < missed[i].kinds.size(); ++k) line += (k ? ", " : "") + TaskName(missed[i].kinds[k]);
        text += "\r\n" + line;
    }
    if (missed.size() > kLinesShown) {
        text += "\r\n" + FormatText(LoadText(Text::MissedMoreMoments), {std::to_string(missed.size() - kLinesShown)});
    }
    ReportError(text);
    if (recorder_)
        for (const MissedFiring& m : missed)
            RunStep([&] { recorder_->RecordMissed(kind, FromLinearSeconds(m.moment), m.kinds); });

    // A missed Reminder is shown once, the latest, saying when it was due.
    for (auto it = missed.rbegin(); it != missed.rend(); ++it)
        if (std::find(it->kinds.begin(), it->kinds.end(), TaskKind::Reminder) != it->kinds.end()) {
            const LocalTime due = FromLinearSeconds(it->moment);
            RunStep([&] { host_.ShowMissedReminder(due); });
            break;
        }
    if (settings_.PerformMissedTasks && running_) performMissed(missed.back());
}

void Scheduler::performMissed(const MissedFiring& firing) {
    std::vector<TaskKind> kinds;
    for (TaskKind k : firing.kinds)
        if (!NeverLate(k) && k != TaskKind::Reminder) kinds.push_back(k);
    if (kinds.empty()) return;
    std::vector<BearingEntry> bearing;
    for (const BearingEntry& e : firing.bearing)
        if (!NeverLate(e.task) && e.task != TaskKind::Reminder) bearing.push_back(e);
    const TaskSelection saved = selection;
    switch (*running_) {
        case EvaluationTimer::TmrTask:
        case EvaluationTimer::TmrTask2:
            selection.Clear();
            for (TaskKind k : kinds) selection.Assign(k, true);
            if (*running_ == EvaluationTimer::TmrTask) {
                // The running-once target that was missed is the one this firing performs.
                onceTarget_ = firing.moment;
                fire();
            } else {
                fireGeneral(true);
            }
            selection = saved;
            break;
        case EvaluationTimer::TmrTask3: fireAdvanced(kinds, bearing, advancedPast(clock_.Local()), true); break;
    }
}

std::optional<LocalTime> Scheduler::NextMoment() {
    if (!running_) return std::nullopt;
    const std::int64_t now = LinearSeconds(clock_.Local());
    if (!nextMoment_ || (*nextMoment_ && **nextMoment_ <= now)) {
        std::optional<std::int64_t> best;
        auto take = [&](std::optional<std::int64_t> v) {
            if (v && *v > now && (!best || *v < *best)) best = v;
        };
        if (postponed_ && postponed_->pending) take(postponed_->until);
        switch (*running_) {
            case EvaluationTimer::TmrTask:
                if (kind == ScheduleKind::RunningOnce) take(onceTarget_);
                break;
            case EvaluationTimer::TmrTask2: take(NextGridMoment(grid, now + 1)); break;
            case EvaluationTimer::TmrTask3:
                for (const DecodedCode& code : decoded_)
                    if (code.task >= 0 && code.task < kTaskKindCount) take(NextCodeMoment(code, now + 1, 400));
                break;
        }
        nextMoment_ = best;
    }
    if (!*nextMoment_) return std::nullopt;
    return FromLinearSeconds(**nextMoment_);
}

}  // namespace vlm
