// The run state of the main window and the once-a-second evaluation of the running
// schedule.
//
// The main window's model keeps the Start and Cancel commands (checks, messages, control
// states); once Start's checks have passed it calls BeginRun, and Cancel calls EndRun. The
// scheduler asks for everything that is not its own through ScheduleHost (the program):
// pressing Start and Cancel for repeats, the pre-task reminder, closing the window, the
// per-second tray and status updates. Task kinds are performed through TaskPerformer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/civil_time.h"
#include "base/errors.h"
#include "platform/clock.h"
#include "core/scheduling/calendar.h"
#include "core/scheduling/model.h"
#include "core/scheduling/second_pacer.h"
#include "core/config/app_settings.h"

namespace vlm {

class ScheduleHost {
public:
    virtual ~ScheduleHost() = default;
    // Run the main window's command exactly as a click would, checks and messages included.
    virtual void PressStart() = 0;
    virtual void PressCancel() = 0;
    // Close the main window, which ends the program.
    virtual void CloseMainWindow() = 0;
    // Tray tip with the time left, tray animation, traffic light of the floating window.
    virtual void PerSecondTrayUpdate() = 0;
    // The status lines of a running schedule.
    virtual void WriteRunningStatus() = 0;
    // Shows the pre-task reminder modally and returns its answer (kReminderOk,
    // kReminderCancel, kReminderRestart or kReminderPostpone + minutes). request: what is
    // asked about, kTimedFiringRequest for a firing of the schedule.
    virtual int ShowPreTaskReminder(int request) = 0;
    // A Reminder that came due while the computer slept, shown once after the wake.
    virtual void ShowMissedReminder(const LocalTime& due) = 0;
    // Closes the pre-task reminder that is open (its answer no longer counts): the computer
    // slept past the moment its count was to end.
    virtual void EndPreTaskReminder() {}
};

// What became of one task kind of a firing, as the history keeps it.
enum class FiringOutcome { Performed, DryRun, Refused, Failed, Cancelled, Postponed, Missed };
inline constexpr int kFiringOutcomeCount = 7;
struct KindOutcome {
    TaskKind kind = TaskKind::Shutdown;
    FiringOutcome outcome = FiringOutcome::Performed;
    std::string detail;  // the reason of a refusal, the system's words of a failure
    friend bool operator==(const KindOutcome&, const KindOutcome&) = default;
};

// Where firings are recorded. A firing (no schedule: an "At once" request) is opened, its
// kinds' outcomes follow, and closing it records it; a firing opened while another is open
// closes that one first.
class FiringRecorder {
public:
    virtual ~FiringRecorder() = default;
    virtual void BeginFiring(std::optional<ScheduleKind> schedule) = 0;
    virtual void RecordKind(const KindOutcome& outcome) = 0;
    virtual void EndFiring() = 0;
    // A firing that came due while the computer slept, recorded as missed at its moment.
    virtual void RecordMissed(ScheduleKind schedule, const LocalTime& due, const std::vector<TaskKind>& kinds) = 0;
};

// Opens a firing for its scope, with no recorder nothing.
class RecordedFiring {
public:
    RecordedFiring(FiringRecorder* recorder, std::optional<ScheduleKind> schedule) : recorder_(recorder) {
        if (recorder_) RunStep([&] { recorder_->BeginFiring(schedule); });
    }
    ~RecordedFiring() {
        if (recorder_) RunStep([&] { recorder_->EndFiring(); });
    }
    RecordedFiring(const RecordedFiring&) = delete;
    RecordedFiring& operator=(const RecordedFiring&) = delete;
    // The same outcome for each kind (a firing cancelled or postponed at the reminder).
    void All(const std::vector<TaskKind>& kinds, FiringOutcome outcome) {
        if (!recorder_) return;
        for (TaskKind k : kinds) RunStep([&] { recorder_->RecordKind({k, outcome, {}}); });
    }

private:
    FiringRecorder* recorder_;
};

class TaskPerformer {
public:
    virtual ~TaskPerformer() = default;
    // Performs one task kind; false when the call did not run to its end (the program is
    // ending).
    virtual bool PerformTask(TaskKind kind) = 0;
};

// The idle-time probe: whole seconds since the last keyboard or mouse input, nullopt when
// the reading failed.
class IdleProbe {
public:
    virtual ~IdleProbe() = default;
    virtual std::optional<long long> GetIdleTime() = 0;
};

// The condition of a monitor kind: a reading taken once per timer callback, and whether the
// counted span has to start again.
class MonitorCondition {
public:
    virtual ~MonitorCondition() = default;
    // `seconds`: how many seconds the callback evaluates with this reading (more than one
    // when it came late and catches up).
    virtual void TakeReading(int seconds) = 0;
    virtual bool ResetHolds() = 0;
};

// The settings of one advanced entry while its task kind is performed: Begin loads them
// into PerEntryData and marks them active, so that the forms of the kind read them instead
// of their own lists; End marks them inactive again.
class EntrySettings {
public:
    virtual ~EntrySettings() = default;
    // name: the entry's task code, a hyphen and its settings number as five digits.
    virtual void Begin(const std::string& name) = 0;
    virtual void End() = 0;
};

// What the scheduler reads beside the clock, each one optional: the idle probe (Idle), the
// monitors' condition and the advanced entries' settings.
struct ScheduleInputs {
    IdleProbe* idle = nullptr;
    MonitorCondition* monitor = nullptr;
    EntrySettings* entrySettings = nullptr;
};

class Scheduler {
public:
    // Seconds that a clock set back brings again (a time synchronization, the end of
    // daylight saving time) fire nothing a second time, as long as the clock went back by
    // no more than this; a clock set back further starts afresh.
    static constexpr std::int64_t kReplayGuardSeconds = 3600;

    Scheduler(ScheduleHost& host, TaskPerformer& performer, Clock& clock, ProgramFlags& flags,
              const AppSettings& settings, const ScheduleInputs& inputs = {}, FiringRecorder* recorder = nullptr);

    // The choices of the main window.
    ScheduleKind kind = ScheduleKind::Countdown;
    ScheduleFields fields;
    TaskSelection selection;

    // The run data.
    RepeatState repeat;
    RunCounters counters;
    MonitorParams monitor;
    GeneralGrid grid{};
    // MultiRunningAdvanced: the checked entries, in list order.
    std::vector<AdvancedRunEntry> advanced;

    // Start, after its checks: fills the run data of the chosen kind and switches its
    // evaluation timer on. For the monitors, MonitorParams and the span come from their
    // dialog through `monitorSpan` (hours, minutes, seconds).
    void BeginRun(const MonitorParams& params = {}, const RunCounters& monitorSpan = {});
    // Cancel: every evaluation timer off, a running repeat cycle ends (a restarting one
    // keeps its phase), the run data discarded.
    void EndRun();

    bool Running() const { return running_.has_value(); }
    std::optional<EvaluationTimer> RunningTimer() const { return running_; }

    // While an "At once" request's pre-task reminder is open the running schedule is held:
    // its timer is off, it neither counts nor fires, and it goes on where it stood. A moment
    // of a running-once, grid or advanced schedule that came meanwhile fires once, at the
    // first callback after the hold.
    void Suspend(bool suspended);
    bool Suspended() const { return suspended_; }

    // A callback of the running evaluation timer: evaluates each second that is due.
    void OnTimer();
    // Delay until the next callback is wanted.
    int NextDelayMs();

    // Evaluates one second of a TmrTask kind (countdown, idle, running once, monitors).
    void TickTaskTimer(const LocalTime& second);

    // Postponing. The pre-task reminder's answer kReminderPostpone + n moves the firing by n
    // minutes: a countdown, idle or monitor firing comes back after n minutes of awake time,
    // a running-once target moves by n minutes, a grid or advanced firing is kept and
    // performed at the postponed moment while the schedule goes on with its next moments.
    // A test may shorten the minute (seconds per postpone minute, 1-60).
    void SetPostponeMinuteSeconds(int seconds) { postponeMinuteSeconds_ = seconds; }
    std::optional<LocalTime> PostponedUntil() const;
    // The tray's "Perform now" (without asking again) and "Cancel the postponed task".
    void PerformPostponedNow();
    void CancelPostponed();

    // Sleep and wake, as the power messages tell them. A wake after a suspend that left a gap
    // of unevaluated seconds reports the moments that fell inside it (never performing them
    // late), shows a missed Reminder once, and with PerformMissedTasks on performs the latest
    // missed firing once. A suspend and resume without a gap miss nothing.
    // A sleep while a firing's pre-task reminder counts makes that firing missed: the reminder
    // is closed at the wake and the firing is reported with the sleep's moments. A sleep
    // while an "At once" holds the schedule reports the moments it covered when the hold ends.
    void PowerSuspend();
    void PowerResume();
    // The next moment a running-once, grid or advanced schedule (or a postponed grid or
    // advanced firing) fires, for the wake timer; nullopt when none is known.
    std::optional<LocalTime> NextMoment();

    // A firing's kinds that are never performed late: the power kinds, Close program,
    // Hang up and Open file.
    static bool NeverLate(TaskKind kind);

private:
    void wake(std::int64_t from, std::int64_t to);
    struct MissedFiring;
    void performMissed(const MissedFiring& firing);
    void postpone(int minutes, std::int64_t now);
    bool performPendingIfDue(std::int64_t second);
    // The weekday grid's firing: the reminder (when on) and the selection.
    void fireGeneral(bool remind);
    void evaluateSecond(std::int64_t second);
    bool replayed(std::int64_t second);
    // The seconds a hold covered, on the linear local scale.
    struct MissedSeconds {
        std::int64_t from, to;
        bool slept = false;  // the computer slept meanwhile: reported, not performed
    };
    // A hold longer than this looks back this far only.
    static constexpr std::int64_t kMaxHeldCatchUp = 86400;
    void catchUpHeld(const MissedSeconds& held);
    // TmrTask2 and TmrTask3: one second of the weekday grid and of the advanced list.
    void tickGeneral(const LocalTime& now, bool replay);
    void tickAdvanced(const LocalTime& now, bool replay);
    // A settings-bearing entry of a firing, held by the firing itself.
    struct BearingEntry {
        TaskKind task;
        AdvancedRunEntry entry;
    };
    // A firing that passed while the computer slept.
    struct MissedFiring {
        std::int64_t moment = 0;
        std::vector<TaskKind> kinds;
        std::vector<BearingEntry> bearing;
    };
    void fireAdvanced(const std::vector<TaskKind>& matched, const std::vector<BearingEntry>& bearing, bool past,
                      bool remind = true);
    bool performEntry(const BearingEntry& entry);
    bool advancedPast(const LocalTime& now) const;
    // The pre-task reminder of a timed firing, with ModalDialogOpen set around it.
    int askPreTaskReminder();
    // Whether the answer postpones; if so the firing has been postponed (a grid or advanced
    // one with these kinds and entries).
    bool postponedBy(int answer, const std::vector<TaskKind>& matched, const std::vector<BearingEntry>& bearing);
    std::int64_t runningOnceTarget(const LocalTime& now) const;
    void recomputeRunningOnce(const LocalTime& now);
    bool resetHolds();
    void fire(bool remind = true);
    // Whether every kind ran to its end.
    bool performSelection();

    ScheduleHost& host_;
    TaskPerformer& performer_;
    Clock& clock_;
    ProgramFlags& flags_;
    const AppSettings& settings_;
    IdleProbe* idleProbe_;
    MonitorCondition* monitorCondition_;
    EntrySettings* entrySettings_;
    FiringRecorder* recorder_;

    std::optional<EvaluationTimer> running_;
    std::int64_t onceTarget_ = 0;              // RunningOnce: the moment aimed at, linear local seconds
    std::optional<std::int64_t> firedTarget_;  // RunningOnce: the moment performed last
    SecondPacer pacer_;
    std::int64_t lastEvaluated_ = 0;  // the latest second evaluated (linear local seconds)
    // MultiRunningAdvanced: the entries' codes decoded, and the last moment any of them can
    // match (none: some entry matches every year).
    std::vector<DecodedCode> decoded_;
    std::optional<std::int64_t> latest_;
    unsigned runId_ = 0;
    bool inTick_ = false;
    bool suspended_ = false;
    std::int64_t heldAfter_ = 0;            // the last second evaluated before the hold
    std::optional<MissedSeconds> missed_;  // a hold's seconds, not yet looked at
    // Seconds the current callback evaluates, until the monitor's reading has been taken.
    int readingSeconds_ = 0;

    // A postponed firing. TmrTask kinds count `secondsLeft` down on each evaluated second
    // (a running-once target has moved instead); a grid or advanced firing keeps its kinds
    // and fires at `until`.
    struct Postponed {
        std::int64_t until = 0;        // linear local seconds
        std::int64_t secondsLeft = 0;  // countdown, idle, monitors
        bool pending = false;          // grid or advanced
        std::vector<TaskKind> matched;
        std::vector<BearingEntry> bearing;
        bool past = false;
    };
    std::optional<Postponed> postponed_;
    int postponeMinuteSeconds_ = 60;
    bool suspendSeen_ = false;
    std::int64_t suspendedAt_ = 0;  // linear local seconds of the last suspend
    // A scheduled firing's pre-task reminder is open; the computer slept past its count.
    bool reminderOpen_ = false;
    bool reminderSlept_ = false;
    std::int64_t evaluatedSecond_ = 0;  // the second being evaluated, a firing's moment
    // Firings missed at their reminder, reported with the wake's other moments.
    std::vector<MissedFiring> missedAtReminder_;
    bool timedRun() const;
    void missedAtReminder(std::vector<TaskKind> kinds, std::vector<BearingEntry> bearing);
    // Sleeping longer than this reports the moments of the last this many seconds only.
    static constexpr std::int64_t kMaxSleepLookBack = 7 * 86400;
    // NextMoment's answer, kept until it has passed or the run changes.
    std::optional<std::optional<std::int64_t>> nextMoment_;
};

}  // namespace vlm
