// frmZhu, the main window: the schedule kind and its inputs, the task kinds, Start and
// Cancel, the buttons and the tray menu. Its creation and destruction bound the life of
// every other window and timer of the program.
#pragma once

#include <windows.h>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/desktop/desktop_rules.h"
#include "base/errors.h"
#include "core/execution/executor.h"
#include "platform/clock.h"
#include "platform/config_file.h"
#include "platform/system.h"
#include "core/scheduling/scheduler.h"
#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "core/shell/main_model.h"
#include "ui/common/base_window.h"
#include "ui/desktop/tool_tip.h"
#include "ui/desktop/tray_icon.h"
#include "ui/scheduling/evaluation_timers.h"
#include "ui/shell/companions.h"
#include "platform/prompter.h"
#include "ui/shell/tray_menu.h"

namespace vlm {

struct MainWindowDeps {
    ConfigFile& config;
    System& system;
    Clock& clock;
    ProgramFlags& flags;
    AppSettings& settings;
    Prompter& prompter;
    Companions& companions;
    ListServices& lists;
    // Called as soon as the window exists (message boxes of start-up get their owner).
    std::function<void(HWND)> onCreated = {};
};

class MainWindow : public BaseWindow<MainWindow>,
                   public MainView,
                   public ScheduleHost,
                   public ExecutorHost,
                   public ExecutorSources {
public:
    explicit MainWindow(const MainWindowDeps& deps);
    ~MainWindow() override;

    // Creates the window (hidden) and runs start-up up to showing it and carrying out the
    // command line.
    bool Create(const std::string& commandLine);
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);

    MainModel& model() { return *model_; }
    Scheduler& scheduler() { return *scheduler_; }
    HMENU trayMenu() const { return menu_.handle(); }

    // One code path per command, whoever invokes it.
    void Hide();
    void ToggleShown();
    void Exit();  // the close box, "E&xit", the tray menu's "Exit"
    // Brings the program in line with the settings record (tray, hotkeys, timers, ...).
    void ApplySettings();

    // MainView
    void ApplyPanel(const PanelState& panel) override;
    void ApplyControlStates(const ControlStates& states) override;
    void SetStatusLine(int line, const std::string& text) override;
    void SetTaskBox(TaskKind kind, bool checked) override;
    void SetListPosition(int list, int position) override;
    void SetStatusTimer(bool on) override;
    void UpdateLiveStatus() override;
    void SyncEvaluationTimers() override;
    void ResetTray() override;
    void SetReleaseBusy(bool busy) override;
    void OpenScheduleEditor(ScheduleKind kind) override;

    // ScheduleHost
    void PressStart() override;
    void PressCancel() override;
    void CloseMainWindow() override;
    void PerSecondTrayUpdate() override;
    void WriteRunningStatus() override;
    int ShowPreTaskReminder() override;

    // ExecutorHost
    WindowHandle MainWindowHandle() override { return reinterpret_cast<WindowHandle>(hwnd_); }
    void PumpMessages() override;
    bool LockScreenShown() override;
    void ShowLockScreen() override;
    void ShowReminderPopup() override;
    void SynchronizeTime() override;
    void OpenSetPassword() override;
    void OpenListEditor(ExecutorList list) override;
    void OpenReminderSetup() override;

    // ExecutorSources
    bool LockPasswordSet() override;
    ExecutorListContent LoadList(ExecutorList list) override;
    std::string ReminderText() override;
    bool ReminderPlaysSound() override;
    std::string ReminderSoundFile() override;

private:
    void createControls();
    void layout();
    void applyFont();
    void onCommand(int id, int code, HWND control);
    void onMenuCommand(int id);
    void onTaskBoxRightClick(TaskKind kind);
    void placeAtStoredPosition();
    void showAtStartup();
    void animate(bool grow);
    void saveMainAndPosition();
    void exitProgram();
    void runModal(const std::function<void()>& open);
    void showAbout();
    void popupCdMenu(bool open);
    void showLines(const StatusLines& lines);
    void onHotkey(int id, int virtualKey);
    void onTrayMessage(UINT mouseMessage);
    void onTimer(UINT_PTR id);
    void autoHideTick();
    void setTopmost(bool topmost);
    void pullOntoScreen();
    void registerHotkeys();
    void unregisterHotkeys();
    void saveForSessionEnd();
    void endSession();
    void setDefaultButton(int id);
    void pressDefaultButton();
    HICON programIcon() const;
    HWND item(int id) const { return GetDlgItem(hwnd_, id); }

    static LRESULT CALLBACK TaskBoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    MainWindowDeps deps_;
    std::unique_ptr<Executor> executor_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<MainModel> model_;
    std::unique_ptr<EvaluationTimers> timers_;
    ToolTip tips_;
    TrayIcon tray_;
    UINT taskbarCreated_ = 0;
    TrayMenu menu_;
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    PanelState panel_;
    ControlStates states_;
    bool exiting_ = false;
    bool autoHideRunning_ = false;
    bool gbxsqRunning_ = false;
    int defaultButton_ = 0;  // the control id that Enter presses
    HotkeyRepeatFilter hotkeyRepeats_;
    HotkeyRefusals hotkeyRefusals_;
    // Errors collected during a task sequence, shown one box each once the message loop
    // gets to them, so that nothing of the sequence waits on a box.
    std::deque<std::string> collectedErrors_;
    std::optional<ErrorHandler> previousDeferredHandler_;  // set while this window's is installed
};

}  // namespace vlm
