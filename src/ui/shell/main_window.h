// frmZhu, the main window: the schedule kind and its inputs, the task kinds, Start and
// Cancel, the buttons and the tray menu. Its creation and destruction bound the life of
// every other window and timer of the program. A view of the Program it is handed: the
// decisions are the program's.
#pragma once

#include <windows.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/errors.h"
#include "core/config/app_settings.h"
#include "core/desktop/desktop_rules.h"
#include "core/lists/item_list.h"
#include "core/shell/program.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "ui/common/window.h"
#include "ui/common/tool_tip.h"
#include "ui/desktop/tray_icon.h"
#include "ui/scheduling/evaluation_timers.h"
#include "ui/common/companions.h"
#include "ui/shell/hand_over.h"
#include "ui/shell/tray_menu.h"

namespace vlm {

struct MainWindowDeps {
    ConfigFile& config;
    System& system;
    Clock& clock;
    ProgramFlags& flags;
    AppSettings& settings;
    Prompter& prompter;
    Companions companions;
    ListServices& lists;
    Registry& registry;
    // Called as soon as the window exists (message boxes of start-up get their owner).
    std::function<void(HWND)> onCreated = {};
};

class MainWindow : public Window, public ProgramView, public SettingsHost, public FloatingHost {
public:
    // program: the logic this window shows; it is only kept here, the window is built first.
    MainWindow(const MainWindowDeps& deps, Program& program);
    ~MainWindow() override;

    // Creates the window (hidden) and runs start-up up to showing it and carrying out the
    // command line; false when the program is to end (the log-on prompt was cancelled).
    bool Create(const std::string& commandLine);

    MainModel& model() { return program_.model(); }
    Scheduler& scheduler() { return program_.scheduler(); }
    // An error told to the user: in a box now, or after the unlock while the screen is locked.
    void Report(const std::string& text);
    HMENU trayMenu() const { return menu_.handle(); }

    // One code path per command, whoever invokes it.
    void Hide();
    void ToggleShown();
    void Exit();  // the close box, "E&xit", the tray menu's "Exit"
    void ToggleFloating();
    // SettingsHost. ApplySettings brings the program in line with the settings record
    // (music, tray, start at log-on, hotkeys, transparency, ...).
    void ApplySettings() override;
    void RestoreMainWindow() override;
    bool HotkeyHeldElsewhere(const Hotkey& key) override;

    // MainView
    void ApplyPanel(const PanelState& panel) override;
    void ApplyControlStates(const ControlStates& states) override;
    void SetStatusLine(int line, const std::string& text) override;
    void SetTaskBox(TaskKind kind, bool checked) override;
    void SetListPosition(int list, int position) override;
    void SetStatusTimer(bool on) override;
    void SyncEvaluationTimers() override;
    void ResetTray() override;
    void SetReleaseBusy(bool busy) override;
    void OpenScheduleEditor(ScheduleKind kind) override;

    // ProgramView
    void CloseMainWindow() override;
    void PerSecondTrayUpdate() override;
    int ShowPreTaskReminder(const TaskSelection& selection, int request) override;
    void ShowMissedReminder(const LocalTime& due) override;
    void EndPreTaskReminder() override;
    WindowHandle MainWindowHandle() override { return reinterpret_cast<WindowHandle>(hwnd_); }
    void PumpMessages() override;
    bool LockScreenShown() override;
    void ShowLockScreen() override;
    void ShowReminderPopup() override;
    void SynchronizeTime() override;
    void OpenSetPassword() override;
    void OpenListEditor(ExecutorList list) override;
    void OpenReminderSetup() override;

    // FloatingHost
    void ToggleMainWindow() override { ToggleShown(); }
    void PopupMainMenu() override;
    std::optional<std::string> RunningTimeLeft() override;

protected:
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    bool OnClose() override;
    void OnDestroy() override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    std::optional<LRESULT> OnControlMessage(UINT_PTR id, HWND control, UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HWND scheduleList(int list) const;
    HWND taskBox(int kind) const;
    HWND statusLine(int line) const;

    void onMenuCommand(int id);
    void onTaskBoxRightClick(TaskKind kind);
    void placeAtStoredPosition();
    void showAtStartup();
    void animate(bool grow);
    void saveMainAndPosition();
    void exitProgram();
    void runModal(const std::function<void()>& open);
    void showAbout();
    void showHistory();
    void showHelp();
    void popupCdMenu(bool open);
    void onHotkey(int id, int virtualKey);
    void onTrayMessage(UINT mouseMessage);
    void autoHideTick();
    void setTopmost(bool topmost);
    void pullOntoScreen();
    void registerHotkeys();
    void unregisterHotkeys();
    void saveForSessionEnd();
    void endSession();
    void setDefaultButton(int id);
    void pressDefaultButton();
    void showNextCollectedError();
    bool locked();
    void afterUnlock();
    void updateVisibility();
    void showUptime();
    HICON programIcon() const;


    MainWindowDeps deps_;
    Program& program_;
    std::unique_ptr<EvaluationTimers> timers_;
    ToolTip tips_;
    TrayIcon tray_;
    UINT taskbarCreated_ = 0;
    TrayMenu menu_;
    PanelState panel_;
    ControlStates states_;
    bool exiting_ = false;
    bool autoHideRunning_ = false;
    bool closeMonitorKeysWatched_ = false;
    int defaultButton_ = 0;  // the control id that Enter presses
    // The status lines as the model set them, and as the controls show them; while the
    // window cannot be seen nothing is shown and no live figure is read.
    std::array<std::string, kStatusLineCount> lines_, shownLines_;
    bool visible_ = false;
    bool statTimerOn_ = false;   // TmrStat
    bool titleTimerOn_ = false;  // TmrTitle
    HotkeyRepeatFilter hotkeyRepeats_;
    HotkeyRefusals hotkeyRefusals_;
    std::vector<std::optional<Hotkey>> registeredHotkeys_;  // by id, as registered now
    // Errors collected during a task sequence, shown one box each once the message loop
    // gets to them, so that nothing of the sequence waits on a box.
    std::deque<std::string> collectedErrors_;
    std::optional<ErrorHandler> previousDeferredHandler_;  // set while this window's is installed
    // What waits for the lock screen's unlock.
    bool exitAfterUnlock_ = false;
    // Reminder popups that waited for the unlock, each with its first line (empty for none).
    std::vector<std::string> popupsAfterUnlock_;
    // Command lines that later starts of this program file handed over.
    HandOverReceiver handOver_;
};

// The program and its main window, each handed the other: the window is built first and
// keeps the program, which is built with the window as its view.
struct MainProgram {
    // postponeMinuteSeconds: 60, shorter only for the end-to-end tests.
    explicit MainProgram(const MainWindowDeps& deps, int postponeMinuteSeconds = 60)
        : window(deps, program),
          program({deps.system, deps.clock, deps.config, deps.prompter, deps.flags, deps.settings, deps.lists,
                   [&passwords = deps.companions.passwords] { return passwords.LockPasswordSet(); },
                   postponeMinuteSeconds},
                  window) {}

    MainWindow window;
    Program program;
};

}  // namespace vlm
