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
void MissingPasswordWindows::RestoreDefaults() {}

bool MissingLockScreen::Shown() { return false; }
void MissingLockScreen::Show() { ReportMissingWindow(TaskName(TaskKind::Lock)); }
HWND MissingLockScreen::Handle() { return nullptr; }
void MissingLockScreen::Close() {}


void MissingFloatingWindow::Create(HWND) {}
bool MissingFloatingWindow::Exists() { return false; }
void MissingFloatingWindow::Show(bool show) {
    if (show) ReportMissingWindow(LoadText(Text::FloatingWindowSection));
}
bool MissingFloatingWindow::Visible() { return false; }
void MissingFloatingWindow::Close() {}
bool MissingFloatingWindow::ShowsTrafficLight() { return false; }
void MissingFloatingWindow::SetTrafficLight(int) {}
bool MissingFloatingWindow::OnTop() { return false; }
void MissingFloatingWindow::SetTopmost(bool) {}
void MissingFloatingWindow::SetOpacity(int) {}
void MissingFloatingWindow::RestoreDefaults() {}

}  // namespace vlm
