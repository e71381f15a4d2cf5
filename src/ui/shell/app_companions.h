// The companions of the running program: the windows built so far and, for the rest, the
// stand-ins of missing_windows.h.
#pragma once

#include <functional>

#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "ui/floating/floating_window.h"
#include "ui/shell/companions.h"
#include "ui/shell/missing_windows.h"

namespace vlm {

// The monitor dialogs; the other editors are still to come.
class AppEditors : public EditorWindows {
public:
    // promptOwner: gives message boxes their owner window (the open dialog, then again the
    // window below it).
    AppEditors(ConfigFile& config, Prompter& prompter, System& system, std::function<void(HWND)> promptOwner = {});

    void OpenScheduleEditor(HWND owner, ScheduleKind kind) override;
    void OpenListEditor(HWND owner, ListKind list) override;
    void OpenSettings(HWND owner) override;

private:
    ConfigFile& config_;
    Prompter& prompter_;
    System& system_;
    std::function<void(HWND)> promptOwner_;
};

// Owns one of each companion and hands them out together.
class AppCompanions {
public:
    AppCompanions(ConfigFile& config, Prompter& prompter, System& system, Clock& clock, FileDialogs& dialogs,
                  std::function<void(HWND)> promptOwner = {})
        : editors_(config, prompter, system, std::move(promptOwner)), floating_(config, clock, dialogs) {}

    Companions companions() {
        return {passwords_, preTaskReminder_, lockScreen_, reminders_, timeSync_, editors_, floating_, sound_};
    }

private:
    MissingPasswordWindows passwords_;
    MissingPreTaskReminder preTaskReminder_;
    MissingLockScreen lockScreen_;
    MissingReminderWindows reminders_;
    MissingTimeSync timeSync_;
    AppEditors editors_;
    FrmSx floating_;
    MissingSoundPlayer sound_;
};

}  // namespace vlm
