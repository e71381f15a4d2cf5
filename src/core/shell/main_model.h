// The main window's logic: the schedule-kind choice, the task check box rule, Start and
// Cancel with their checks and control states, the command line, the CD-ROM doors, the
// memory release and the saved window state. The window (MainView) only shows what this
// decides.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/execution/executor.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "core/probes/cpu_usage.h"
#include "core/probes/idle_time.h"
#include "core/probes/net_throughput.h"
#include "core/probes/resource_monitors.h"
#include "core/probes/status_lines.h"
#include "core/scheduling/scheduler.h"
#include "core/config/app_settings.h"
#include "core/desktop/desktop_rules.h"
#include "core/editors/advanced_list.h"
#include "core/shell/command_line.h"

namespace vlm {

// What the schedule panel shows for a kind.
struct PanelState {
    std::string caption;
    bool countdownLists = false, idleLists = false, onceLists = false;
    bool hmsLabels = false;       // "Hours", "Minutes", "Seconds"
    bool settingsButton = false;  // "Se&ttings..."
    bool taskBoxesEnabled = true;
    friend bool operator==(const PanelState&, const PanelState&) = default;
};
PanelState PanelFor(ScheduleKind kind);

// Enabled states that follow the running state.
struct ControlStates {
    bool start = true, cancel = false, about = true, settings = true, release = true, currentTime = true;
    bool panelSettings = true, scheduleLists = true, taskBoxes = true;
    bool trayStart = true, trayCancel = false, traySelect = true, traySettings = true, trayAbout = true;
    bool floatingColours = true;  // the floating window's colour and picture entries
    friend bool operator==(const ControlStates&, const ControlStates&) = default;
};
ControlStates ControlStatesFor(bool running, ScheduleKind kind);

// The editor a right click on a task check box opens; Ctrl on its own turns the lock
// box's editor into the set-password dialog.
enum class RightClickEditor { None, LockPictures, SetPassword, ClosePrograms, OpenFiles, ReminderSetup, TimeSync };
RightClickEditor EditorForRightClick(TaskKind kind, bool ctrl, bool shift, bool alt);

class MainView {
public:
    virtual ~MainView() = default;
    virtual void ApplyPanel(const PanelState& panel) = 0;
    virtual void ApplyControlStates(const ControlStates& states) = 0;
    virtual void SetStatusLine(int line, const std::string& text) = 0;
    // Shows a box's state; does not run the check box rule again.
    virtual void SetTaskBox(TaskKind kind, bool checked) = 0;
    // Cbo(list) to that position.
    virtual void SetListPosition(int list, int position) = 0;
    virtual void SetStatusTimer(bool on) = 0;  // TmrStat
    virtual void SyncEvaluationTimers() = 0;
    virtual void ResetTray() = 0;  // tip and icon back to the window's
    // "Release part of ph&ysical memory" under way: window disabled, caption text 267.
    virtual void SetReleaseBusy(bool busy) = 0;
    // The editor of a schedule kind, modal ("Se&ttings..." of the panel).
    virtual void OpenScheduleEditor(ScheduleKind kind) = 0;
};

// The probes of the status lines and of the monitors, built once beside the scheduler whose
// kind and monitor parameters they read; the processor and network probes keep their
// previous readings for the whole run.
struct ProgramProbes {
    ProgramProbes(const Scheduler& scheduler, System& system, Clock& clock)
        : cpu(system), net(system), monitor(scheduler, system, cpu, net, clock), idle(system, clock) {}
    CpuUsage cpu;
    ClassGetNet net;
    ResourceMonitor monitor;
    SelectedIdleProbe idle;  // a probe while Idle is the selected kind
};

class MainModel {
public:
    // lists: the list files, where the advanced task list comes from.
    MainModel(Scheduler& scheduler, Executor& executor, MainView& view, ProgramProbes& probes, ListServices& lists,
              Prompter& prompter, ConfigFile& config, System& system, Clock& clock, ProgramFlags& flags,
              const AppSettings& settings);

    // Startup: [Main] lists in order 0-10, then the task boxes in order 0-11.
    void LoadMain();
    // Exit: [Main] lists and task boxes (the position is the window's).
    void SaveMain();
    // Restore of the default settings: the lists at their first-start positions, no task
    // kind chosen.
    void RestoreMainDefaults();

    void SelectScheduleKind(ScheduleKind kind);
    void SetField(ScheduleField field, int position);  // a list changed by the user
    // A box changed (by the user or the program); clears the boxes the rule excludes.
    void TaskBoxChanged(TaskKind kind, bool checked);

    // Start: returns whether the schedule now runs.
    bool Start();
    void Cancel();
    bool Running() const { return scheduler_.Running(); }

    void AtOnce(TaskKind kind) { executor_.AtOnce(kind); }
    // A global hotkey: refused with text 168 while a modal dialog is open, else the task
    // hotkeys perform their kind at once; what is left for the window is returned
    // (nothing, the show/hide toggle, or the close-monitor key watch).
    std::optional<HotkeyAction> Hotkey(int id);
    // Exit step 1: whether the exit may go on.
    bool ConfirmExit();

    void CurrentDateTime();
    void ReleaseMemory();

    // CD-ROM doors: the drives found at start-up; entry 0 is "All".
    void SetCdDrives(std::vector<std::string> drives) { cdDrives_ = std::move(drives); }
    void CdDoor(bool open, int entry);

    // Carries out the command line; returns false when there was none.
    bool RunCommandLine(const std::string& argument);

    // The status lines: live figures of the selected kind while nothing runs (each TmrStat
    // tick), elapsed and remaining time while a schedule runs (each evaluated second).
    void SetThousandsSeparator(std::string separator) { separator_ = std::move(separator); }
    StatusLines LiveStatus();
    StatusLines RunningStatus();
    // The same, shown in the window.
    void ShowLiveStatus();
    // The window was hidden or shown again: live figures are read only while they can be
    // seen (a running schedule's readings go on regardless).
    void SetLiveStatusVisible(bool visible);
    void ShowRunningStatus();
    // The wake timer follows the next firing moment, a minute early, while WakeForTasks is
    // on and a timed schedule runs; it is cancelled otherwise and at exit. A system that
    // refuses wake timers is told once.
    void SyncWakeTimer(bool exiting = false);
    // The power messages: the scheduler hears of sleep and wake.
    void PowerSuspend() { scheduler_.PowerSuspend(); }
    void PowerResume();
    // A status line as last shown (line 2 is the time left the tray tip repeats).
    const std::string& ShownLine(int line) const { return shownLines_.at(static_cast<size_t>(line)); }

    // The end of start-up: the command line, or the automatic start when there is none.
    void RunStartupCommand(const std::string& argument);
    // A command line that a later start of the program handed over: carried out as at
    // start-up; a schedule it starts takes the place of one that runs (cancelled first),
    // unless it names no task kind, which is told and changes nothing.
    void RunHandedCommand(const std::string& argument);
    // The close-monitor hotkey's key watch: once every key of its combination is up, the
    // monitor goes off (true: the watch is over).
    bool CloseMonitorKeysReleased();
    bool HasCdDrives() const { return !cdDrives_.empty(); }

    ScheduleKind Kind() const { return scheduler_.kind; }
    const ScheduleFields& Fields() const { return scheduler_.fields; }
    const TaskSelection& Selection() const { return scheduler_.selection; }

private:
    bool startMonitor(MonitorParams& params, RunCounters& span);
    bool startGeneral();
    bool startAdvanced();
    // A refused Start's question; Yes opens the kind's editor. Always false.
    bool askToOpenEditor(Text question, ScheduleKind kind);
    void applyTaskFields(ScheduleKind kind, const std::vector<std::string>& fields);
    void applyGridCommand(const std::vector<std::string>& fields);
    void applyMonitorCommand(ScheduleKind kind, const std::vector<std::string>& fields);
    void showLines(const StatusLines& lines);
    bool liveStatusWanted() const;
    void showFields(const ScheduleFields& fields);

    Scheduler& scheduler_;
    Executor& executor_;
    MainView& view_;
    ProgramProbes& probes_;
    ListServices& lists_;
    Prompter& prompter_;
    ConfigFile& config_;
    System& system_;
    Clock& clock_;
    ProgramFlags& flags_;
    const AppSettings& settings_;
    std::vector<std::string> cdDrives_;  // the captions, "E:"
    std::string separator_ = ",";
    std::array<std::string, kStatusLineCount> shownLines_;
    bool liveVisible_ = true;
    std::optional<LocalTime> wakeSet_;
    bool wakeRefusalTold_ = false;
};

}  // namespace vlm
