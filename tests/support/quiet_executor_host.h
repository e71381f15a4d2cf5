// The main window and its lists as the executor sees them, with nothing of a window: every
// request is let through, the answers and the lists are the test's.
#pragma once

#include <string>
#include <vector>

#include "core/execution/executor.h"

namespace vlm::test {

class QuietExecutorHost : public ExecutorHost, public ExecutorSources {
public:
    WindowHandle handle = 0;
    bool lockPassword = true;
    int reminderAnswer = kReminderOk;
    std::string reminderText = "x";
    std::vector<std::string> closeItems, openItems;

    WindowHandle MainWindowHandle() override { return handle; }
    void PressCancel() override {}
    void CloseMainWindow() override {}
    void PumpMessages() override {}
    bool LockScreenShown() override { return false; }
    void ShowLockScreen() override {}
    void ShowReminderPopup() override {}
    void SynchronizeTime() override {}
    int ShowPreTaskReminder(int) override { return reminderAnswer; }
    void SuspendSchedule(bool) override {}
    void OpenSetPassword() override {}
    void OpenListEditor(ExecutorList) override {}
    void OpenReminderSetup() override {}
    bool LockPasswordSet() override { return lockPassword; }
    ExecutorListContent LoadList(ExecutorList l) override { return {static_cast<int>(items(l).size()), items(l)}; }
    std::string ReminderText() override { return reminderText; }
    bool ReminderPlaysSound() override { return false; }
    std::string ReminderSoundFile() override { return {}; }

private:
    std::vector<std::string>& items(ExecutorList l) {
        return l == ExecutorList::ClosePrograms ? closeItems : openItems;
    }
};

}  // namespace vlm::test
