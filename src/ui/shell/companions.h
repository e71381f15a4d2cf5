// The windows the main window opens or asks, each behind an interface of its own with no
// do-nothing defaults: a window that is missing is a compile error, or, until it is built,
// a stand-in in missing_windows.cpp that says so to the user and never answers in their
// place.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "core/floating/floating_rules.h"
#include "core/lists/item_list.h"
#include "core/scheduling/model.h"

namespace vlm {

// The set-password dialog's three uses.
enum class PasswordDialogMode { LockPassword = 1, AutoLogon = 2, StartupPassword = 3 };

// Start-up protection and the stored passwords: the log-on prompt and the set-password
// dialog.
class PasswordWindows {
public:
    virtual ~PasswordWindows() = default;
    // Start-up: the log-on prompt when start-up protection is on. False ends the program
    // before the main window shows; promptShown tells whether it was asked.
    virtual bool LogOnAtStartup(bool& promptShown) = 0;
    // Start-up: the stored passwords into memory.
    virtual void LoadPasswords() = 0;
    virtual bool LockPasswordSet() = 0;
    // The set-password dialog, modal.
    virtual void OpenSetPassword(HWND owner, PasswordDialogMode mode) = 0;
};

// frmTx, the pre-task reminder: modal; returns kReminderOk, kReminderCancel or
// kReminderRestart (kReminderOk also when it ran out by itself).
class PreTaskReminderWindow {
public:
    virtual ~PreTaskReminderWindow() = default;
    virtual int Show(HWND owner) = 0;
};

// frmLock.
class LockScreenWindow {
public:
    virtual ~LockScreenWindow() = default;
    virtual bool Shown() = 0;
    virtual void Show() = 0;
    // The window while it is shown (it owns the pre-task reminder then), else nullptr.
    virtual HWND Handle() = 0;
    // Exit: closed (and what it changed on the desktop put back).
    virtual void Close() = 0;
};

// The reminder popups and their setup.
class ReminderWindows {
public:
    virtual ~ReminderWindows() = default;
    // A new popup each call.
    virtual void ShowPopup() = 0;
    virtual void OpenSetup(HWND owner) = 0;
    // Exit: every popup closed, the most recent first.
    virtual void CloseAll() = 0;
};

// The main window's time client and the time synchronization window.
class TimeSyncWindows {
public:
    virtual ~TimeSyncWindows() = default;
    // Sets the clock from the configured server; the answer arrives later as message 1026.
    virtual void Synchronize() = 0;
    virtual void OnSocket(WPARAM socket, LPARAM event) = 0;
    virtual void OpenWindow(HWND owner) = 0;
};

// The editors of the schedules, the lists and the settings, modal.
class EditorWindows {
public:
    virtual ~EditorWindows() = default;
    virtual void OpenScheduleEditor(HWND owner, ScheduleKind kind) = 0;
    virtual void OpenListEditor(HWND owner, ListKind list) = 0;
    virtual void OpenSettings(HWND owner) = 0;
};

// What the floating window asks of the main window.
class FloatingHost {
public:
    virtual ~FloatingHost() = default;
    // A double-click: the main window's show/hide toggle.
    virtual void ToggleMainWindow() = 0;
    // A right-click: the main window's popup menu at the pointer.
    virtual void PopupMainMenu() = 0;
    // While a task runs, the time-left status line; nothing otherwise.
    virtual std::optional<std::string> RunningTimeLeft() = 0;
};

// frmSx, the floating window.
class FloatingWindow {
public:
    virtual ~FloatingWindow() = default;
    // Start-up: made from its own settings; shown when enabled.
    virtual void Create(HWND owner, FloatingHost& host) = 0;
    virtual bool Exists() = 0;
    virtual void Show(bool show) = 0;
    virtual bool Visible() = 0;
    // Exit: saves its settings and closes.
    virtual void Close() = 0;
    // While a task runs, the traffic light shows icon 101-103.
    virtual bool ShowsTrafficLight() = 0;
    virtual void SetTrafficLight(int iconId) = 0;
    virtual bool OnTop() = 0;
    virtual void SetTopmost(bool onTop) = 0;
    // Whole-window transparency, 0-255; 255 is opaque.
    virtual void SetOpacity(int alpha) = 0;
    // Its entries of the main window's popup menu: their states, and a chosen entry (the
    // position in the "Floating window" submenu, or an edge of "Position of Auto-Hide").
    virtual FloatingMenuState MenuState(bool coloursEnabled) = 0;
    virtual void MenuCommand(int item) = 0;
    virtual void ChooseEdge(ScreenEdge edge) = 0;
};

// Sound: the background music (started by the settings, stopped by the settings dialog),
// and every alias closed at exit.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void StartBackgroundMusic() = 0;
    virtual void StopBackgroundMusic() = 0;
    virtual void CloseAll() = 0;
};

// Every companion the main window reaches, and at exit the others closed.
struct Companions {
    PasswordWindows& passwords;
    PreTaskReminderWindow& preTaskReminder;
    LockScreenWindow& lockScreen;
    ReminderWindows& reminders;
    TimeSyncWindows& timeSync;
    EditorWindows& editors;
    FloatingWindow& floating;
    SoundPlayer& sound;
};

}  // namespace vlm
