// The companions of the running program: the windows built so far and, for the rest, the
// stand-ins of missing_windows.h.
#pragma once

#include <functional>

#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "core/security/password_store.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "platform/win32/cng_password_crypto.h"
#include "platform/win32/win_lock_desktop.h"
#include "platform/win32/win_registry.h"
#include "ui/security/lock_screen.h"
#include "ui/security/password_windows.h"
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
    AppCompanions(ConfigFile& config, Prompter& prompter, System& system, AppSettings& settings, ListServices& lists,
                  std::function<void(HWND)> promptOwner = {})
        : passwords_(passwordStore_, system, settings, prompter, promptOwner),
          lockScreen_({passwordStore_, registry_, desktop_, lists}),
          editors_(config, prompter, system, std::move(promptOwner)) {}

    Companions companions() {
        return {passwords_, preTaskReminder_, lockScreen_, reminders_, timeSync_, editors_, floating_, sound_};
    }

private:
    WinRegistry registry_;
    CngPasswordCrypto crypto_;
    WinLockDesktop desktop_;
    PasswordStore passwordStore_{registry_, crypto_};
    AppPasswordWindows passwords_;
    MissingPreTaskReminder preTaskReminder_;
    AppLockScreen lockScreen_;
    MissingReminderWindows reminders_;
    MissingTimeSync timeSync_;
    AppEditors editors_;
    MissingFloatingWindow floating_;
    MissingSoundPlayer sound_;
};

}  // namespace vlm
