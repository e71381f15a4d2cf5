#include "ui/shell/missing_windows.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"
#include "core/scheduling/model.h"

namespace vlm {

void ReportMissingWindow(const std::string& name) { ReportError(FormatText(LoadText(Text::WindowNotBuilt), {name})); }

// Without the password windows there is no start-up protection and no lock password.
bool MissingPasswordWindows::LogOnAtStartup(bool& promptShown) {
    promptShown = false;
    return true;
}
void MissingPasswordWindows::LoadPasswords() {}
bool MissingPasswordWindows::LockPasswordSet() { return false; }
void MissingPasswordWindows::OpenSetPassword(HWND, PasswordDialogMode) {
    ReportMissingWindow(TaskName(TaskKind::Lock));
}

int MissingPreTaskReminder::Show(HWND) {
    ReportMissingWindow(LoadText(Text::ReminderSection));
    return kReminderCancel;
}

bool MissingLockScreen::Shown() { return false; }
void MissingLockScreen::Show() { ReportMissingWindow(TaskName(TaskKind::Lock)); }
HWND MissingLockScreen::Handle() { return nullptr; }
void MissingLockScreen::Close() {}

void MissingReminderWindows::ShowPopup() { ReportMissingWindow(TaskName(TaskKind::Reminder)); }
void MissingReminderWindows::OpenSetup(HWND) { ReportMissingWindow(TaskName(TaskKind::Reminder)); }
void MissingReminderWindows::CloseAll() {}

void MissingTimeSync::Synchronize() { ReportMissingWindow(TaskName(TaskKind::TimeSync)); }
void MissingTimeSync::OnSocket(WPARAM, LPARAM) {}
void MissingTimeSync::OpenWindow(HWND) { ReportMissingWindow(TaskName(TaskKind::TimeSync)); }

void MissingSoundPlayer::StartBackgroundMusic() { ReportMissingWindow(LoadText(Text::SettingsSection)); }
void MissingSoundPlayer::StopBackgroundMusic() {}
void MissingSoundPlayer::CloseAll() {}

}  // namespace vlm
