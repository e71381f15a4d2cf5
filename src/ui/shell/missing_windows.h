// The one place that lists the windows still to be built. Each stand-in says so to the
// user when it is asked for, and never answers a question in the user's place: the
// pre-task reminder's stand-in cancels the task instead of letting it run unannounced.
// Queries answer what holds while the window does not exist (no lock screen shown).
#pragma once

#include "ui/shell/companions.h"

namespace vlm {

class MissingPasswordWindows : public PasswordWindows {
public:
    bool LogOnAtStartup(bool& promptShown) override;
    void LoadPasswords() override;
    bool LockPasswordSet() override;
    void OpenSetPassword(HWND owner, PasswordDialogMode mode) override;
};

class MissingPreTaskReminder : public PreTaskReminderWindow {
public:
    int Show(HWND owner) override;
};

class MissingLockScreen : public LockScreenWindow {
public:
    bool Shown() override;
    void Show() override;
    HWND Handle() override;
    void Close() override;
};

class MissingReminderWindows : public ReminderWindows {
public:
    void ShowPopup() override;
    void OpenSetup(HWND owner) override;
    void CloseAll() override;
};

class MissingTimeSync : public TimeSyncWindows {
public:
    void Synchronize() override;
    void OnSocket(WPARAM socket, LPARAM event) override;
    void OpenWindow(HWND owner) override;
};

class MissingSoundPlayer : public SoundPlayer {
public:
    void StartBackgroundMusic() override;
    void StopBackgroundMusic() override;
    void CloseAll() override;
};

// Tells the user that the window named is not built yet.
void ReportMissingWindow(const std::string& name);

}  // namespace vlm
