// The task executor: performs one task kind through the system, owns the checks a
// selection must pass before it may run, and the "At once" path.
#pragma once

#include <string>
#include <vector>

#include "platform/prompter.h"
#include "platform/system.h"
#include "core/scheduling/model.h"
#include "core/scheduling/scheduler.h"
#include "core/config/app_settings.h"
#include "core/config/text_table.h"

namespace vlm {

// The user-kept lists the executor acts on.
enum class ExecutorList { ClosePrograms, OpenFiles };

// A list as the checks and actions use it: how many items it has and the ticked texts in
// list order.
struct ExecutorListContent {
    int itemCount = 0;
    std::vector<std::string> ticked;
};

// What the checks and actions need to know beyond the system.
class ExecutorSources {
public:
    virtual ~ExecutorSources() = default;
    virtual bool LockPasswordSet() = 0;
    // The list as stored (or as the running advanced entry carries it), read afresh: each
    // check and each action loads it once, so a damaged file is reported once.
    virtual ExecutorListContent LoadList(ExecutorList list) = 0;
    // The reminder message as set up: its text, whether sound is on and the sound file.
    virtual std::string ReminderText() = 0;
    virtual bool ReminderPlaysSound() = 0;
    virtual std::string ReminderSoundFile() = 0;
};

// The main window and the other windows, as the executor sees them.
class ExecutorHost {
public:
    virtual ~ExecutorHost() = default;
    virtual WindowHandle MainWindowHandle() = 0;
    virtual void PressCancel() = 0;
    virtual void CloseMainWindow() = 0;
    // Lets pending window messages be processed, so the program stays responsive.
    virtual void PumpMessages() = 0;
    virtual bool LockScreenShown() = 0;
    virtual void ShowLockScreen() = 0;
    virtual void ShowReminderPopup() = 0;
    virtual void SynchronizeTime() = 0;
    // The pre-task reminder, modal: its answer to the request (kAtOnceRequest + the kind).
    virtual int ShowPreTaskReminder(int request) = 0;
    // Holds the running schedule while an "At once" request's reminder is open.
    virtual void SuspendSchedule(bool suspended) = 0;
    // The editors a failed check offers, modal.
    virtual void OpenSetPassword() = 0;
    virtual void OpenListEditor(ExecutorList list) = 0;
    virtual void OpenReminderSetup() = 0;
};

class Executor : public TaskPerformer {
public:
    Executor(System& system, ExecutorHost& host, ExecutorSources& sources, Prompter& prompter, ProgramFlags& flags,
             const AppSettings& settings, FiringRecorder* recorder = nullptr);

    // Performs one kind; false when the call did not run to its end (a power action ends
    // the program). Its outcome goes to the recorder: failed with the errors it met, else
    // performed (in a dry run when the system only logs its actions).
    bool PerformTask(TaskKind kind) override;

    // Start's checks for a selection: text 119 when nothing is chosen, then the lock,
    // close-program, open-file and reminder checks of the chosen kinds, in that order.
    bool CheckSelection(const TaskSelection& selection);
    // The check of one kind (kinds without a check pass).
    bool CheckKind(TaskKind kind);

    // "At once": the kind's check, the optional pre-task reminder, the action, the
    // optional end of the program.
    void AtOnce(TaskKind kind);

    // The close-monitor hotkey's release watch: true once every key of the hotkey entry
    // ("CAS" flags and a three-digit key code) is up.
    static bool HotkeyReleased(const std::string& hotkeyEntry, System& system);

private:
    bool performKind(TaskKind kind);
    bool checkLock();
    bool checkList(ExecutorList list);
    bool checkReminder();
    void closePrograms();
    void openFiles();
    bool askAndOpen(const std::string& question, PromptIcon icon, const std::function<void()>& open);

    System& system_;
    ExecutorHost& host_;
    ExecutorSources& sources_;
    Prompter& prompter_;
    ProgramFlags& flags_;
    const AppSettings& settings_;
    FiringRecorder* recorder_;
    bool atOnceChecking_ = false;
    // Why the last check refused its kind, for the history.
    std::optional<Text> refusal_;
};

}  // namespace vlm
