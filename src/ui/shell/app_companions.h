// The companions of the running program: one of each window the main window reaches.
#pragma once

#include <functional>

#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "core/sound/sounds.h"
#include "core/security/password_store.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/data_protection.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "ui/execution/pre_task_reminder_dialog.h"
#include "ui/execution/reminder_windows.h"
#include "platform/win32/cng_password_crypto.h"
#include "platform/win32/win_lock_desktop.h"
#include "platform/win32/win_registry.h"
#include "ui/security/lock_screen.h"
#include "ui/security/password_windows.h"
#include "ui/floating/floating_window.h"
#include "ui/common/companions.h"
#include "ui/sound/app_sound_player.h"
#include "ui/timesync/app_time_sync.h"

namespace vlm {

// What the editors work with.
struct EditorServices {
    ConfigFile& config;
    Prompter& prompter;
    System& system;
    Clock& clock;
    ListServices& lists;
    AppSettings& settings;
    DataProtection& protection;
    // Gives message boxes their owner window (the open dialog, then again the window below it).
    std::function<void(HWND)> promptOwner = {};
};

// The schedule editors (the weekday grid, the advanced list, the monitor dialogs), the list
// editors and the settings dialog.
class AppEditors : public EditorWindows {
public:
    // reminders: the reminder setup, which the advanced editor opens for a Reminder entry.
    AppEditors(const EditorServices& services, PasswordWindows& passwords, FloatingWindow& floating, SoundPlayer& sound,
               ReminderWindows& reminders);

    void OpenScheduleEditor(HWND owner, ScheduleKind kind) override;
    void OpenListEditor(HWND owner, ListKind list) override;
    void OpenSettings(HWND owner, SettingsHost& host) override;

private:
    // The settings window of a settings-bearing kind, for the advanced editor's entries.
    void openEntrySettings(HWND owner, TaskKind kind);

    EditorServices services_;
    PasswordWindows& passwords_;
    FloatingWindow& floating_;
    SoundPlayer& sound_;
    ReminderWindows& reminders_;
};

// Owns one of each companion and hands them out together.
class AppCompanions {
public:
    AppCompanions(const EditorServices& services, Sound& sound)
        : passwords_(passwordStore_, services.system, services.settings, services.prompter, services.promptOwner),
          lockScreen_({passwordStore_, registry_, desktop_, services.lists, {}}),
          audio_(sound, services.clock),
          sounds_(audio_, services.clock, services.lists, services.settings),
          preTaskReminder_(audio_, services.settings),
          reminders_(services.config, services.lists.perEntry, services.prompter, services.lists.dialogs, audio_,
                     services.settings, services.promptOwner),
          timeSync_(services.config, services.system),
          floating_(services.config, services.clock, services.lists.dialogs),
          sound_(sounds_),
          editors_(services, passwords_, floating_, sound_, reminders_) {}

    // The registry the companions keep their values in, for the main window's as well.
    Registry& registry() { return registry_; }

    Companions companions() {
        return {passwords_, preTaskReminder_, lockScreen_, reminders_, timeSync_, editors_, floating_, sound_};
    }

private:
    WinRegistry registry_;
    CngPasswordCrypto crypto_;
    WinLockDesktop desktop_;
    PasswordStore passwordStore_{registry_, crypto_};
    AppPasswordWindows passwords_;
    AppLockScreen lockScreen_;
    Audio audio_;
    Sounds sounds_;
    AppPreTaskReminder preTaskReminder_;
    AppReminderWindows reminders_;
    AppTimeSync timeSync_;
    FrmSx floating_;
    AppSoundPlayer sound_;
    AppEditors editors_;
};

}  // namespace vlm
