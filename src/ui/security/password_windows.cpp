#include "ui/security/password_windows.h"

#include "core/security/auto_logon.h"
#include "ui/security/logon_dialog.h"
#include "ui/security/set_password_dialog.h"

namespace vlm {

bool AppPasswordWindows::LogOnAtStartup(HWND mainWindow, bool& promptShown) {
    store_.Load(StoredPassword::Startup);
    promptShown = store_.ProtectionOn();
    if (!promptShown) return true;
    LogonDialog prompt(store_, prompter_);
    // Its messages belong to the prompt while it is up, then to the main window again.
    if (promptOwner_) prompt.SetPromptOwner([&](HWND hwnd) { promptOwner_(hwnd ? hwnd : mainWindow); });
    return prompt.Ask();
}

void AppPasswordWindows::LoadPasswords() { store_.Load(StoredPassword::Lock); }

bool AppPasswordWindows::LockPasswordSet() { return store_.IsSet(StoredPassword::Lock); }

void AppPasswordWindows::OpenSetPassword(HWND owner, PasswordDialogMode mode) {
    SetPasswordDialog dialog(mode, store_, settings_, prompter_);
    dialog.SetPromptOwner(promptOwner_);
    dialog.ShowModal(owner);
}

void AppPasswordWindows::ApplyProtection(const AppSettings& settings) {
    ApplyStartupProtection(store_, settings);
}

void AppPasswordWindows::RestoreDefaults() {
    store_.Forget(StoredPassword::Lock);
    store_.Forget(StoredPassword::Startup);
    store_.SetProtection(false);
}

}  // namespace vlm
