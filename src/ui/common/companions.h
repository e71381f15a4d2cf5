// The windows the main window opens or asks, each behind an interface of its own with no
// do-nothing defaults: a window that is missing is a compile error. They sit in ui/common, below
// both the main window that calls them and the feature folders that implement them.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "core/desktop/desktop_rules.h"
#include "core/floating/floating_rules.h"
#include "core/lists/item_list.h"
#include "core/scheduling/model.h"
#include "core/sound/audio.h"
#include "core/config/app_settings.h"
#include "core/security/set_password.h"

namespace vlm {

// Start-up protection and the stored passwords: the log-on prompt and the set-password
// dialog.
class PasswordWindows {
public:
    virtual ~PasswordWindows() = default;
    // Start-up: the log-on prompt when start-up protection is on (the main window, still
    // hidden, owns its messages afterwards). False ends the program before the main window
    // shows; promptShown tells whether it was asked.
    virtual bool LogOnAtStartup(HWND mainWindow, bool& promptShown) = 0;
    // Start-up: the lock password into memory.
    virtual void LoadPasswords() = 0;
    virtual bool LockPasswordSet() = 0;
    // The set-password dialog, modal. The automatic log-on mode puts the user name and
    // password into the settings record in memory (AutoLogonUser, AutoLogonPassword).
    virtual void OpenSetPassword(HWND owner, PasswordDialogMode mode) = 0;
    // Restore of the default settings: the lock and start-up passwords in memory emptied,
    // the start-up protection flag removed.
    virtual void RestoreDefaults() = 0;
    // Applying the settings: the start-up protection flag as PasswordAtStartup says.
    virtual void ApplyProtection(const AppSettings& settings) = 0;
};

// frmTx, the pre-task reminder: modal; names the selection's kinds (or, for an "At once"
// request, 100 + its kind, that kind alone) and returns kReminderOk, kReminderCancel or
// kReminderRestart (kReminderOk also when it ran out by itself).
class PreTaskReminderWindow {
public:
    virtual ~PreTaskReminderWindow() = default;
    virtual int Show(HWND owner, const TaskSelection& selection, int request) = 0;
    // Closes the reminder that is shown, as Cancel would (nothing when none is shown).
    virtual void End() = 0;
};

// frmLock. While it is shown, only the right password closes it: the program's exit waits
// for the unlock, but for the end of the Windows session.
class LockScreenWindow {
public:
    virtual ~LockScreenWindow() = default;
    virtual bool Shown() = 0;
    virtual void Show() = 0;
    // The window while it is shown (it owns the pre-task reminder then), else nullptr.
    virtual HWND Handle() = 0;
    // The end of the Windows session: closed without the password (and what it changed on
    // the desktop put back).
    virtual void CloseForSessionEnd() = 0;
    // What happens after each unlock by the password.
    virtual void SetUnlocked(std::function<void()> then) = 0;
    // Start-up: what a lock screen of an earlier run left changed (the program ended while
    // locked) put back.
    virtual void RestoreLeftovers() = 0;
};

// The reminder popups and their setup.
class ReminderWindows {
public:
    virtual ~ReminderWindows() = default;
    // A new popup each call.
    virtual void ShowPopup() = 0;
    // The same, its message after a first line that says when it was due.
    virtual void ShowPopup(const std::string& firstLine) = 0;
    virtual void OpenSetup(HWND owner) = 0;
    // Exit: every popup closed, the most recent first.
    virtual void CloseAll() = 0;
};

// The main window's time client and the time synchronization window.
class TimeSyncWindows {
public:
    virtual ~TimeSyncWindows() = default;
    // Sets the clock from the configured server; the answer arrives later as message 1026
    // to `window`, which hands it to OnSocket.
    virtual void Synchronize(HWND window) = 0;
    virtual void OnSocket(WPARAM socket, LPARAM event) = 0;
    virtual void OpenWindow(HWND owner) = 0;
};

// What the settings dialog asks of the main window.
class SettingsHost {
public:
    virtual ~SettingsHost() = default;
    // The settings record brought into force (after it was stored).
    virtual void ApplySettings() = 0;
    // Restore: the window centred, its lists at their first-start positions, no task kind.
    virtual void RestoreMainWindow() = 0;
    // Whether another program holds the combination (one the program holds is free).
    virtual bool HotkeyHeldElsewhere(const Hotkey& key) = 0;
};

// The editors of the schedules, the lists and the settings, modal.
class EditorWindows {
public:
    virtual ~EditorWindows() = default;
    virtual void OpenScheduleEditor(HWND owner, ScheduleKind kind) = 0;
    virtual void OpenListEditor(HWND owner, ListKind list) = 0;
    virtual void OpenSettings(HWND owner, SettingsHost& host) = 0;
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
    // The settings' transparency: alpha 0-255, 255 opaque (no layered style).
    virtual void SetOpacity(int alpha) = 0;
    // Restore of the default settings: its own defaults, shown as they say.
    virtual void RestoreDefaults() = 0;
    // Its entries of the main window's popup menu: their states, and a chosen entry (the
    // position in the "Floating window" submenu, or an edge of "Position of Auto-Hide").
    virtual FloatingMenuState MenuState(bool coloursEnabled) = 0;
    virtual void MenuCommand(int item) = 0;
    virtual void ChooseEdge(ScreenEdge edge) = 0;
};

// Sound: the chimes and the background music as the settings say (the settings dialog
// also starts and stops the music, and plays its sound files to try them), and every
// alias closed at exit.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The chime timers run exactly while their settings are on; the background music
    // starts when it is on and not playing yet.
    virtual void ApplySettings() = 0;
    virtual void StartBackgroundMusic() = 0;
    virtual void StopBackgroundMusic() = 0;
    // Whether the playlist plays (TmrBackWave runs).
    virtual bool BackgroundMusicPlaying() = 0;
    // Plays a file once under the alias (what it played before stops); CloseSound stops it.
    virtual void PlaySoundFile(const std::string& path, SoundAlias alias) = 0;
    virtual void CloseSound(SoundAlias alias) = 0;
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
