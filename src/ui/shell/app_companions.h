// The companions of the running program: the windows built so far and, for the rest, the
// stand-ins of missing_windows.h.
#pragma once

#include <functional>

#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "ui/shell/companions.h"
#include "ui/shell/missing_windows.h"

namespace vlm {

// What the editors work with.
struct EditorServices {
    ConfigFile& config;
    Prompter& prompter;
    System& system;
    Clock& clock;
    ListServices& lists;
    const AppSettings& settings;
};

// The schedule editors (the weekday grid, the advanced list, the monitor dialogs); the list
// editors and the settings dialog are still to come.
class AppEditors : public EditorWindows {
public:
    // reminders: the reminder setup, which the advanced editor opens for a Reminder entry.
    // promptOwner: gives message boxes their owner window (the open dialog, then again the
    // window below it).
    AppEditors(const EditorServices& services, ReminderWindows& reminders, std::function<void(HWND)> promptOwner = {});

    void OpenScheduleEditor(HWND owner, ScheduleKind kind) override;
    void OpenListEditor(HWND owner, ListKind list) override;
    void OpenSettings(HWND owner) override;

private:
    // The settings window of a settings-bearing kind, for the advanced editor's entries.
    void openEntrySettings(HWND owner, TaskKind kind);

    EditorServices services_;
    ReminderWindows& reminders_;
    std::function<void(HWND)> promptOwner_;
};

// Owns one of each companion and hands them out together.
class AppCompanions {
public:
    explicit AppCompanions(const EditorServices& services, std::function<void(HWND)> promptOwner = {})
        : editors_(services, reminders_, std::move(promptOwner)) {}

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
    MissingFloatingWindow floating_;
    MissingSoundPlayer sound_;
};

}  // namespace vlm
