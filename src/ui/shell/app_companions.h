// The companions of the running program: the windows built so far and, for the rest, the
// stand-ins of missing_windows.h.
#pragma once

#include <functional>

#include "core/lists/item_list.h"
#include "core/sound/sounds.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "ui/execution/pre_task_reminder_dialog.h"
#include "ui/execution/reminder_windows.h"
#include "ui/shell/companions.h"
#include "ui/shell/missing_windows.h"
#include "ui/sound/app_sound_player.h"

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
    AppCompanions(ConfigFile& config, Prompter& prompter, System& system, Sound& sound, Clock& clock,
                  const AppSettings& settings, ListServices& lists, std::function<void(HWND)> promptOwner = {})
        : audio_(sound, clock),
          sounds_(audio_, clock, lists, settings),
          preTaskReminder_(audio_, settings),
          reminders_(config, lists.perEntry, prompter, lists.dialogs, audio_, settings, promptOwner),
          editors_(config, prompter, system, std::move(promptOwner)),
          sound_(sounds_) {}

    Companions companions() {
        return {passwords_, preTaskReminder_, lockScreen_, reminders_, timeSync_, editors_, floating_, sound_};
    }

private:
    Audio audio_;
    Sounds sounds_;
    MissingPasswordWindows passwords_;
    AppPreTaskReminder preTaskReminder_;
    MissingLockScreen lockScreen_;
    AppReminderWindows reminders_;
    MissingTimeSync timeSync_;
    AppEditors editors_;
    MissingFloatingWindow floating_;
    AppSoundPlayer sound_;
};

}  // namespace vlm
