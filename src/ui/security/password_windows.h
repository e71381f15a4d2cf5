// The password windows as the main window and the settings dialog reach them: the log-on
// prompt at start-up, the set-password dialog, the stored passwords and the start-up
// protection flag.
#pragma once

#include <functional>

#include "core/config/app_settings.h"
#include "core/security/password_store.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "ui/common/companions.h"

namespace vlm {

class AppPasswordWindows : public PasswordWindows {
public:
    // promptOwner: gives message boxes their owner window (the open dialog, then again the
    // window below it).
    AppPasswordWindows(PasswordStore& store, System& system, AppSettings& settings, Prompter& prompter,
                       std::function<void(HWND)> promptOwner = {})
        : store_(store),
          system_(system),
          settings_(settings),
          prompter_(prompter),
          promptOwner_(std::move(promptOwner)) {}

    bool LogOnAtStartup(HWND mainWindow, bool& promptShown) override;
    void LoadPasswords() override;
    bool LockPasswordSet() override;
    void OpenSetPassword(HWND owner, PasswordDialogMode mode) override;
    void ApplyProtection(const AppSettings& settings) override;
    void RestoreDefaults() override;

private:
    PasswordStore& store_;
    System& system_;
    AppSettings& settings_;
    Prompter& prompter_;
    std::function<void(HWND)> promptOwner_;
};

}  // namespace vlm
