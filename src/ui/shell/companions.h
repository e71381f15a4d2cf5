// The windows the main window calls on but does not own the logic of: the pre-task
// reminder, the lock screen, the reminder popups, the time client, the editors and the
// floating window. Each has a stand-in here that does nothing, so the main window's
// commands are complete while those windows are still to come; the real windows replace
// the stand-ins one by one.
#pragma once

#include <windows.h>

#include "core/execution/executor.h"
#include "core/scheduling/model.h"

namespace vlm {

class Companions {
public:
    virtual ~Companions() = default;

    // Start-up: the log-on prompt when start-up protection is on; false ends the program
    // before the main window shows. promptShown tells whether it was asked.
    virtual bool LogOnAtStartup(bool& promptShown) {
        promptShown = false;
        return true;
    }
    // Start-up: the stored lock password into memory.
    virtual void LoadPasswords() {}
    // Start-up: the floating window, from its own settings; shown when enabled.
    virtual void CreateFloatingWindow(HWND owner) {}
    // Exit: every other window of the program closed, the most recently opened first.
    virtual void CloseOtherWindows() {}

    // frmTx: modal; answers kReminderOk when it runs out by itself.
    virtual int ShowPreTaskReminder(HWND owner) { return kReminderOk; }
    // frmLock
    virtual bool LockScreenShown() { return false; }
    virtual void ShowLockScreen() {}
    // A new reminder popup each call.
    virtual void ShowReminderPopup() {}
    // The main window's time client: set the clock from the configured server; its socket
    // notifications arrive as message 1026.
    virtual void SynchronizeTime() {}
    virtual void OnTimeClientSocket(LPARAM event) {}

    // Editors, modal.
    virtual void OpenSetPassword(HWND owner) {}
    virtual void OpenListEditor(HWND owner, ExecutorList list) {}
    virtual void OpenLockPictureEditor(HWND owner) {}
    virtual void OpenReminderSetup(HWND owner) {}
    virtual void OpenTimeSyncWindow(HWND owner) {}
    virtual void OpenScheduleEditor(HWND owner, ScheduleKind kind) {}
    virtual void OpenSettings(HWND owner) {}

    // The floating window.
    virtual bool FloatingExists() { return false; }
    virtual void ShowFloating(bool show) {}
    virtual bool FloatingVisible() { return false; }
    virtual void CloseFloating() {}
    // While a task runs, the floating window's traffic light shows icon 101-103.
    virtual bool FloatingShowsTrafficLight() { return false; }
    virtual void SetTrafficLight(int iconId) {}
    virtual bool FloatingOnTop() { return false; }
    virtual void SetFloatingTopmost(bool onTop) {}

    // Sound: every alias closed at exit.
    virtual void CloseAllSounds() {}
};

}  // namespace vlm
