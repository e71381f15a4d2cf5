// frmTx, the pre-task reminder: the time left in large figures, "The task to be performed"
// with the task names below, and "&Ok", "&Cancel", "&Restart tasks" one below the other,
// then "&Postpone" with the list of its spans beside it (its count pauses while the list
// is dropped down).
// No close box; Enter is Ok, Esc is Cancel. The rules are PreTaskReminder's.
#pragma once

#include "core/execution/pre_task_reminder.h"
#include "platform/win32/scoped.h"
#include "ui/common/dialog.h"
#include "ui/common/companions.h"

namespace vlm {

class PreTaskReminderDialog : public Dialog {
public:
    PreTaskReminderDialog(Audio& audio, const AppSettings& settings, const TaskSelection& selection, int request)
        : Dialog(kReminderCancel), model_(audio, settings), selection_(selection), request_(request) {}
    ~PreTaskReminderDialog() override;

    // Its result: kReminderOk, kReminderCancel, kReminderRestart or kReminderPostpone +
    // minutes; Cancel when the window closed without a button (the program ended under it).
    // Closes the window with Cancel's answer.
    void End() { press(1); }

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    void press(int button);

    PreTaskReminder model_;
    TaskSelection selection_;
    int request_;
    ScopedFont timeFont_;  // L(1): 24 points at the window's DPI
};

// The companion: shows frmTx modally and returns its answer.
class AppPreTaskReminder : public PreTaskReminderWindow {
public:
    AppPreTaskReminder(Audio& audio, const AppSettings& settings) : audio_(audio), settings_(settings) {}
    int Show(HWND owner, const TaskSelection& selection, int request) override;
    void End() override;

private:
    Audio& audio_;
    PreTaskReminderDialog* shown_ = nullptr;
    const AppSettings& settings_;
};

}  // namespace vlm
