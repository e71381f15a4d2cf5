// The program's logic over test doubles: a Program built from fake seams, with a view that
// records what it is shown and answers what it is asked as the test scripts it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/shell/program.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_system.h"
#include "support/fake_list_services.h"

namespace vlm::test {

class RecordingView : public ProgramView {
public:
    std::array<bool, kTaskKindCount> boxes{};
    std::array<int, kScheduleFieldCount> lists{};
    std::array<std::string, kStatusLineCount> status;
    PanelState panel;
    ControlStates states;
    bool statusTimer = false, releaseBusy = false, trayReset = false;
    int closed = 0;
    std::vector<std::string> log;
    int reminderAnswer = kReminderOk;  // answered once, then Ok
    // What arrives while a task sequence lets messages through (a hotkey, a timer).
    std::function<void()> onPump;

    void ApplyPanel(const PanelState& p) override { panel = p; }
    void ApplyControlStates(const ControlStates& s) override { states = s; }
    void SetStatusLine(int line, const std::string& text) override { status[static_cast<size_t>(line)] = text; }
    void SetTaskBox(TaskKind k, bool on) override { boxes[static_cast<size_t>(k)] = on; }
    void SetListPosition(int list, int position) override { lists[static_cast<size_t>(list)] = position; }
    void SetStatusTimer(bool on) override { statusTimer = on; }
    void SyncEvaluationTimers() override {}
    void ResetTray() override { trayReset = true; }
    void SetReleaseBusy(bool busy) override {
        releaseBusy = busy;
        log.push_back(busy ? "busy" : "idle");
    }
    void OpenScheduleEditor(ScheduleKind k) override { log.push_back("editor " + ScheduleName(k)); }

    WindowHandle MainWindowHandle() override { return 1; }
    void CloseMainWindow() override {
        ++closed;
        log.push_back("close");
    }
    void PerSecondTrayUpdate() override {}
    int ShowPreTaskReminder(const TaskSelection&, int) override { return std::exchange(reminderAnswer, kReminderOk); }
    void ShowMissedReminder(const LocalTime&) override { ADD_FAILURE() << "no sleep in this test"; }
    void EndPreTaskReminder() override { ADD_FAILURE() << "no sleep in this test"; }
    void PumpMessages() override {
        if (onPump) onPump();
    }
    bool LockScreenShown() override { return false; }
    void ShowLockScreen() override {}
    void ShowReminderPopup() override {}
    void SynchronizeTime() override {}
    void OpenSetPassword() override {}
    void OpenListEditor(ExecutorList) override { log.push_back("list editor"); }
    void OpenReminderSetup() override {}
};

// appDir: where the list files are, ending in a backslash.
struct ProgramRig {
    explicit ProgramRig(LocalTime now = {2026, 12, 31, 23, 59, 59, 200}, std::string appDir = "C:\\App\\")
        : clock(now), fakes(std::move(appDir)) {}

    FakeClock clock;
    FakeSystem system;
    FakeListServices fakes;
    MemoryFileStore& files = fakes.files;
    MemoryConfigFile& config = fakes.config;
    ScriptedPrompter& prompter = fakes.prompter;
    ListServices& lists = fakes.lists;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    bool lockPassword = true;
    RecordingView view;
    Program program{{system, clock, config, prompter, flags, settings, lists, [this] { return lockPassword; }}, view};
    MainModel& model = program.model();
    Scheduler& scheduler = program.scheduler();

    // Timer callbacks, one a second.
    void tick(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            clock.Advance(1000);
            scheduler.OnTimer();
        }
    }
};

}  // namespace vlm::test
