// The one place that lists the windows still to be built. Each stand-in says so to the
// user when it is asked for, and never answers a question in the user's place: the
// pre-task reminder's stand-in cancels the task instead of letting it run unannounced.
// Queries answer what holds while the window does not exist (no floating window).
#pragma once

#include "ui/shell/companions.h"

namespace vlm {

class MissingPreTaskReminder : public PreTaskReminderWindow {
public:
    int Show(HWND owner) override;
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
