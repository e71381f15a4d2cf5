// The task and schedule vocabulary: task kinds, schedule kinds, the chosen selection and
// its combination rule, the performing order, and the records of a running schedule.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vlm {

enum class TaskKind {
    Shutdown = 0,
    Restart,
    Logoff,
    Standby,
    Lock,
    CloseProgram,
    Disconnect,
    Hibernate,
    OpenFile,
    CloseMonitor,
    Reminder,
    TimeSync,
};
inline constexpr int kTaskKindCount = 12;

enum class ScheduleKind {
    Countdown = 0,
    Idle,
    RunningOnce,
    MultiRunningGeneral,
    MultiRunningAdvanced,
    MonitorMemory,
    MonitorCpu,
    MonitorNetwork,
    MonitorProgram,
};
inline constexpr int kScheduleKindCount = 9;

bool IsPowerKind(TaskKind kind);
// The kind's name ("Shutdown", "Close program", ...).
std::string TaskName(TaskKind kind);
// The command-line code ("SD", "R", ...).
std::string TaskCode(TaskKind kind);
std::optional<TaskKind> TaskKindFromCode(const std::string& code);  // exact, upper case
std::string ScheduleName(ScheduleKind kind);

// The three evaluation timers; each schedule kind runs on exactly one of them.
enum class EvaluationTimer { TmrTask, TmrTask2, TmrTask3 };
EvaluationTimer TimerFor(ScheduleKind kind);
// Kinds whose live figures the status timer shows while nothing runs.
bool ShowsLiveStatus(ScheduleKind kind);

// The twelve chosen task kinds, mirroring the main window's check boxes.
class TaskSelection {
public:
    bool Has(TaskKind kind) const { return flags_[static_cast<int>(kind)]; }
    bool Any() const;
    // Ticks a kind and clears the kinds that cannot be combined with it; returns the kinds
    // it cleared (each was ticked before).
    std::vector<TaskKind> Tick(TaskKind kind);
    void Untick(TaskKind kind) { flags_[static_cast<int>(kind)] = false; }
    // Sets one flag as it is, without the combination rule (the kinds an advanced schedule
    // matched in one second may be any mix).
    void Assign(TaskKind kind, bool on) { flags_[static_cast<int>(kind)] = on; }
    // Sets one box as a click would: ticking applies the rule, unticking clears only it.
    std::vector<TaskKind> Set(TaskKind kind, bool on);
    void Clear() { flags_.fill(false); }
    const std::array<bool, kTaskKindCount>& Flags() const { return flags_; }

private:
    std::array<bool, kTaskKindCount> flags_{};
};

// Kinds that ticking `kind` clears.
std::vector<TaskKind> ExcludedBy(TaskKind kind);

// The order in which chosen kinds are performed: the companion kinds first, then at most
// one power kind (the first chosen of Shutdown, Restart, Logoff, Standby, Hibernate).
std::vector<TaskKind> PerformingOrder(const TaskSelection& selection);

struct RunCounters {
    int ElapsedDays = 0, ElapsedHours = 0, ElapsedMinutes = 0, ElapsedSeconds = 0;
    int ElapsedTotal = 0;
    int LeftDays = 0, LeftHours = 0, LeftMinutes = 0, LeftSeconds = 0;
    int LeftTotal = 0;
    int SpanHours = 0, SpanMinutes = 0, SpanSeconds = 0;

    int SpanTotal() const { return SpanHours * 3600 + SpanMinutes * 60 + SpanSeconds; }
    // Elapsed back to 0 and Left back to the span.
    void ResetToSpan();
    // One second counted: elapsed up (carry 60/60/24), left down (borrow 60/60/24).
    void CountOneSecond();
    // Only the elapsed half of it (the multi-running schedules have no time left).
    void CountElapsedSecond();
    void ResetElapsed() { ElapsedDays = ElapsedHours = ElapsedMinutes = ElapsedSeconds = ElapsedTotal = 0; }
    friend bool operator==(const RunCounters&, const RunCounters&) = default;
};

struct MonitorParams {
    int Comparison = 0;  // 0 more than, 1 less than
    long long Threshold = 0;
    int Direction = 0;     // 0 download, 1 upload
    int ProgramState = 0;  // 0 running, 1 closing
    std::string ProgramName;
};

struct RepeatState {
    int Phase = 0;  // 0 fresh, 1 running, 2 restarting for a repeat
    int RepeatsLeft = 0;
};

// 0 daily, 1-7 Monday-Sunday, 8-31 hours, 32 hourly, 33-92 minutes, 93 minutely.
using GeneralGrid = std::array<bool, 94>;
inline constexpr int kGridDaily = 0, kGridHourly = 32, kGridMinutely = 93;
inline constexpr int kGridFirstHour = 8, kGridFirstMinute = 33;

// Answers of the pre-task reminder; kReminderPostpone + n postpones the firing by n minutes.
// kReminderMissed is the scheduler's own: the computer slept past the count, nothing was answered.
enum ReminderAnswerValue {
    kReminderOk = 0,
    kReminderCancel = 1,
    kReminderRestart = 2,
    kReminderMissed = 3,
    kReminderPostpone = 1000
};
// What the pre-task reminder is asked about: a timed firing of the schedule (it names the
// selection), or from kAtOnceRequest on an "At once" request for the kind request - 100.
inline constexpr int kTimedFiringRequest = 0;
inline constexpr int kAtOnceRequest = 100;
// The spans the pre-task reminder offers to postpone by, in minutes; the default is the second.
inline constexpr std::array<int, 5> kPostponeMinutes = {5, 10, 15, 30, 60};
inline constexpr int kDefaultPostponeIndex = 1;

struct ProgramFlags {
    bool ModalDialogOpen = false;
    // A task sequence (a firing or an "At once") is being performed: the messages it lets
    // through must not start another one inside it.
    bool TaskSequenceRunning = false;
};

// Sets TaskSequenceRunning for its lifetime.
class TaskSequenceScope {
public:
    explicit TaskSequenceScope(ProgramFlags& flags) : flags_(flags), previous_(flags.TaskSequenceRunning) {
        flags_.TaskSequenceRunning = true;
    }
    ~TaskSequenceScope() { flags_.TaskSequenceRunning = previous_; }
    TaskSequenceScope(const TaskSequenceScope&) = delete;
    TaskSequenceScope& operator=(const TaskSequenceScope&) = delete;

private:
    ProgramFlags& flags_;
    bool previous_;
};

}  // namespace vlm
