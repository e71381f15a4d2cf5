// The Reminder task's windows: the setup window FrmWzts and the popups FrmWzts2, one more
// for each performance. The rules are ReminderSetup's and ReminderPopupModel's.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/execution/reminder_message.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"
#include "ui/common/companions.h"

namespace vlm {

// FrmWzts: the message, the auto-close delay, "&Always on top", "&Play sound", "&Cycle
// play", the sound file with Add, Play and Stop; "&Ok", "App&ly", "Ca&ncel".
class ReminderSetupDialog : public Dialog {
public:
    ReminderSetupDialog(ConfigFile& config, PerEntryState& perEntry, Prompter& prompter, FileDialogs& dialogs,
                        Audio& audio, const AppSettings& settings)
        : model_(config, perEntry, prompter, dialogs, audio, settings) {}
    ~ReminderSetupDialog() override;

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    void readControls();
    void enableSoundControls();
    void addSoundFile();

    ReminderSetup model_;
    ToolTip tips_;
};

// FrmWzts2: the message, read-only, and "&Close", which counts down the seconds left when
// the popup closes itself.
class ReminderPopup : public Dialog {
public:
    ReminderPopup(Audio& audio, const AppSettings& settings, ReminderSettings reminder)
        : model_(audio, settings, std::move(reminder)) {}
    ~ReminderPopup() override;

    bool Open() const { return hwnd() != nullptr; }

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    void close();

    ReminderPopupModel model_;
    bool closed_ = false;
};

// A window that is never shown, the owner of the popups.
class PopupOwner : public Window {
public:
    bool Create() { return CreateFrame({"VelmoraReminders", "", WS_POPUP, WS_EX_TOOLWINDOW}); }
};

// The companion: the setup window modally, the popups without waiting. The popups belong
// to a hidden window of their own, so that they stay out of the taskbar and show while
// the main window is hidden or minimised.
class AppReminderWindows : public ReminderWindows {
public:
    AppReminderWindows(ConfigFile& config, PerEntryState& perEntry, Prompter& prompter, FileDialogs& dialogs,
                       Audio& audio, const AppSettings& settings, std::function<void(HWND)> promptOwner = {})
        : config_(config),
          perEntry_(perEntry),
          prompter_(prompter),
          dialogs_(dialogs),
          audio_(audio),
          settings_(settings),
          promptOwner_(std::move(promptOwner)) {}
    ~AppReminderWindows() override;

    void ShowPopup() override;
    void ShowPopup(const std::string& firstLine) override;
    void OpenSetup(HWND owner) override;
    void CloseAll() override;

    // The popups still open, the oldest first (for tests).
    std::vector<HWND> Popups() const;

private:
    HWND popupOwner();

    ConfigFile& config_;
    PerEntryState& perEntry_;
    Prompter& prompter_;
    FileDialogs& dialogs_;
    Audio& audio_;
    const AppSettings& settings_;
    std::function<void(HWND)> promptOwner_;
    std::vector<std::unique_ptr<ReminderPopup>> popups_;
    std::unique_ptr<PopupOwner> owner_;
};

}  // namespace vlm
