// The companions of the running program: the windows built so far and, for the rest, the
// stand-ins of missing_windows.h.
#pragma once

#include <functional>

#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "platform/config_file.h"
#include "platform/data_protection.h"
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
    ListServices& lists;
    AppSettings& settings;
    DataProtection& protection;
    // Gives message boxes their owner window (the open dialog, then again the window below it).
    std::function<void(HWND)> promptOwner = {};
};

// The monitor dialogs, the list editors and the settings dialog; the grid and advanced
// editors are still to come.
class AppEditors : public EditorWindows {
public:
    AppEditors(const EditorServices& services, PasswordWindows& passwords, FloatingWindow& floating,
               SoundPlayer& sound);

    void OpenScheduleEditor(HWND owner, ScheduleKind kind) override;
    void OpenListEditor(HWND owner, ListKind list) override;
    void OpenSettings(HWND owner, SettingsHost& host) override;

private:
    EditorServices services_;
    PasswordWindows& passwords_;
    FloatingWindow& floating_;
    SoundPlayer& sound_;
};

// Owns one of each companion and hands them out together.
class AppCompanions {
public:
    explicit AppCompanions(const EditorServices& services) : editors_(services, passwords_, floating_, sound_) {}

    Companions companions() {
        return {passwords_, preTaskReminder_, lockScreen_, reminders_, timeSync_, editors_, floating_, sound_};
    }

private:
    MissingPasswordWindows passwords_;
    MissingPreTaskReminder preTaskReminder_;
    MissingLockScreen lockScreen_;
    MissingReminderWindows reminders_;
    MissingTimeSync timeSync_;
    MissingFloatingWindow floating_;
    MissingSoundPlayer sound_;
    AppEditors editors_;
};

}  // namespace vlm
