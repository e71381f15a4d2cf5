// The running program's logic, built once from the seams: the executor and what it reads,
// the scheduler, the probes and the main window's model. The main window is its view: the
// program shows itself and asks the user through ProgramView, and what the scheduler and the
// executor ask of the main window that is logic (Start, Cancel, the running status) stays
// here.
#pragma once

#include <functional>

#include "core/config/app_settings.h"
#include "core/editors/advanced_list.h"
#include "core/execution/executor.h"
#include "core/history/history.h"
#include "core/lists/item_list.h"
#include "core/scheduling/scheduler.h"
#include "core/shell/executor_sources.h"
#include "core/shell/main_model.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"

namespace vlm {

// The main window and the windows it reaches, as the program's logic sees them.
class ProgramView : public MainView {
public:
    virtual WindowHandle MainWindowHandle() = 0;
    // Close the main window, which ends the program.
    virtual void CloseMainWindow() = 0;
    // Tray tip with the time left, tray animation, traffic light of the floating window.
    virtual void PerSecondTrayUpdate() = 0;
    // The pre-task reminder for the selection, modal: its answer to the request
    // (kTimedFiringRequest, or kAtOnceRequest + the kind).
    virtual int ShowPreTaskReminder(const TaskSelection& selection, int request) = 0;
    // A Reminder that came due while the computer slept.
    virtual void ShowMissedReminder(const LocalTime& due) = 0;
    // Closes the pre-task reminder that is open: the computer slept past its count.
    virtual void EndPreTaskReminder() = 0;
    // Lets pending window messages be processed.
    virtual void PumpMessages() = 0;
    virtual bool LockScreenShown() = 0;
    virtual void ShowLockScreen() = 0;
    virtual void ShowReminderPopup() = 0;
    virtual void SynchronizeTime() = 0;
    // The editors a failed check offers, modal.
    virtual void OpenSetPassword() = 0;
    virtual void OpenListEditor(ExecutorList list) = 0;
    virtual void OpenReminderSetup() = 0;
};

// The seams and the program-wide records the program is built from.
struct ProgramSeams {
    System& system;
    Clock& clock;
    ConfigFile& config;
    Prompter& prompter;
    ProgramFlags& flags;
    const AppSettings& settings;
    ListServices& lists;
    // Whether a lock password is set (the lock check).
    std::function<bool()> lockPasswordSet;
    // Seconds a postpone minute lasts: 60, shorter only for the end-to-end tests.
    int postponeMinuteSeconds = 60;
};

class Program : private ScheduleHost, private ExecutorHost {
public:
    Program(const ProgramSeams& seams, ProgramView& view);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    MainModel& model() { return model_; }
    Scheduler& scheduler() { return scheduler_; }
    // The record of every firing, beside the settings.
    HistoryLog& history() { return history_; }

private:
    // ScheduleHost and ExecutorHost: the window's part goes to the view.
    void PressStart() override { model_.Start(); }
    void PressCancel() override { model_.Cancel(); }
    void CloseMainWindow() override { view_.CloseMainWindow(); }
    void PerSecondTrayUpdate() override { view_.PerSecondTrayUpdate(); }
    void WriteRunningStatus() override { model_.ShowRunningStatus(); }
    int ShowPreTaskReminder(int request) override { return view_.ShowPreTaskReminder(scheduler_.selection, request); }
    void ShowMissedReminder(const LocalTime& due) override { view_.ShowMissedReminder(due); }
    void EndPreTaskReminder() override { view_.EndPreTaskReminder(); }
    WindowHandle MainWindowHandle() override { return view_.MainWindowHandle(); }
    void PumpMessages() override { view_.PumpMessages(); }
    bool LockScreenShown() override { return view_.LockScreenShown(); }
    void ShowLockScreen() override { view_.ShowLockScreen(); }
    void ShowReminderPopup() override { view_.ShowReminderPopup(); }
    void SynchronizeTime() override { view_.SynchronizeTime(); }
    void SuspendSchedule(bool suspended) override;
    void OpenSetPassword() override { view_.OpenSetPassword(); }
    void OpenListEditor(ExecutorList list) override { view_.OpenListEditor(list); }
    void OpenReminderSetup() override { view_.OpenReminderSetup(); }

    ProgramView& view_;
    StoredExecutorSources sources_;
    StoredEntrySettings entrySettings_;
    HistoryLog history_;
    ProgramProbes probes_;  // reads scheduler_, which it is built before
    Executor executor_;
    Scheduler scheduler_;
    MainModel model_;
};

}  // namespace vlm
