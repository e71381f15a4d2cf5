// The one place that lists the windows still to be built. Each stand-in says so to the
// user when it is asked for, and never answers a question in the user's place.
// Queries answer what holds while the window does not exist (no lock screen shown, no
// floating window).
#pragma once

#include "ui/shell/companions.h"

namespace vlm {

class MissingPasswordWindows : public PasswordWindows {
public:
    bool LogOnAtStartup(bool& promptShown) override;
    void LoadPasswords() override;
    bool LockPasswordSet() override;
    void OpenSetPassword(HWND owner, PasswordDialogMode mode) override;
    void RestoreDefaults() override;
};

class MissingLockScreen : public LockScreenWindow {
public:
    bool Shown() override;
    void Show() override;
    HWND Handle() override;
    void Close() override;
};

class MissingFloatingWindow : public FloatingWindow {
public:
    void Create(HWND owner) override;
    bool Exists() override;
    void Show(bool show) override;
    bool Visible() override;
    void Close() override;
    bool ShowsTrafficLight() override;
    void SetTrafficLight(int iconId) override;
    bool OnTop() override;
    void SetTopmost(bool onTop) override;
    void SetOpacity(int alpha) override;
    void RestoreDefaults() override;
};

// Tells the user that the window named is not built yet.
void ReportMissingWindow(const std::string& name);

}  // namespace vlm
