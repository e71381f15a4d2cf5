// The decisions that used to sit in the main window: the end of start-up, the close-monitor
// key watch, the time left the tray repeats, the auto-hide switch, the log-on prompt's
// effect, and what the executor reads from the stored reminder and lists.
#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "core/desktop/desktop_rules.h"
#include "core/shell/executor_sources.h"
#include "core/shell/main_model.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"
#include "support/program_rig.h"

namespace vlm {
namespace {

// The program over fakes, its lists in C:\V\; and what the executor reads, as it reads it.
struct Rig : test::ProgramRig {
    Rig() : ProgramRig({2026, 12, 15, 10, 0, 0, 0}, "C:\\V\\") {}
    StoredExecutorSources sources{lists, config, [] { return false; }};
};

TEST(MainWindowRules, StartUpEndsWithTheCommandOrTheAutomaticStartNeverBoth) {
    struct Case {
        const char* command;
        bool autoStart;
        bool running;
        size_t performed;
    } cases[] = {
        {"", false, false, 0},    // nothing to do
        {"", true, true, 0},      // the saved task starts
        {"CM", true, false, 1},   // the command is carried out, the automatic start is not
        {"CM", false, false, 1},  //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command + std::string(c.autoStart ? " autostart" : ""));
        Rig r;
        r.settings.SetFlag(SettingsFlag::AutoStartTask, c.autoStart);
        r.model.TaskBoxChanged(TaskKind::CloseMonitor, true);
        r.model.RunStartupCommand(c.command);
        EXPECT_EQ(r.model.Running(), c.running);
        EXPECT_EQ(r.system.actions.size(), c.performed);
    }
}

TEST(MainWindowRules, TheCloseMonitorKeyWatchActsOnceEveryKeyIsUp) {
    Rig r;
    r.settings.Hotkeys[static_cast<int>(TaskKind::CloseMonitor) + 1] = "110077";  // Ctrl+Alt+M
    r.system.keysDown = {{0x11, true}, {0x4D, true}};
    EXPECT_FALSE(r.model.CloseMonitorKeysReleased());
    r.system.keysDown[0x4D] = false;
    EXPECT_FALSE(r.model.CloseMonitorKeysReleased());  // Ctrl still held
    EXPECT_TRUE(r.system.actions.empty());
    r.system.keysDown[0x11] = false;
    EXPECT_TRUE(r.model.CloseMonitorKeysReleased());
    EXPECT_EQ(r.system.actions, std::vector<std::string>{action::MonitorOff()});
}

TEST(MainWindowRules, TheTrayRepeatsTheTimeLeftLineAsLastShown) {
    Rig r;
    r.model.TaskBoxChanged(TaskKind::CloseMonitor, true);
    r.model.SetField(ScheduleField::CountdownSeconds, 30);
    ASSERT_TRUE(r.model.Start());
    r.clock.Advance(1000);
    r.scheduler.OnTimer();
    EXPECT_FALSE(r.model.ShownLine(2).empty());
    EXPECT_EQ(r.model.ShownLine(2), r.view.status[2]);
}

TEST(MainWindowRules, AutoHideSwitch) {
    struct Case {
        bool wanted, running, floatingOnTop;
        AutoHideChange change;
    } cases[] = {
        {true, false, false, {true, false, true, false, false}},
        {true, true, true, {true, false, true, false, false}},
        {false, true, false, {false, true, false, false, true}},
        {false, true, true, {false, true, false, true, true}},
        {false, false, true, {}},  // was off: nothing moves
    };
    for (const auto& c : cases) EXPECT_EQ(DecideAutoHide(c.wanted, c.running, c.floatingOnTop), c.change);
}

TEST(MainWindowRules, TheLogOnPromptTurnsProtectionOnInMemory) {
    AppSettings s = AppSettings::Defaults();
    NoteLogOnPrompt(s, false);
    EXPECT_FALSE(s.Flag(SettingsFlag::PasswordAtStartup));
    NoteLogOnPrompt(s, true);
    EXPECT_TRUE(s.Flag(SettingsFlag::PasswordAtStartup));
}

TEST(MainWindowRules, TheExecutorReadsTheStoredReminderAndLists) {
    Rig r;
    WriteText(r.config, ConfigKey::ReminderText, "a||b");
    WriteText(r.config, ConfigKey::ReminderSound, "C:\\ding.wav");
    WritePacked(r.config, ConfigKey::ReminderCheckBox, {1, 1, 0});
    r.files.Put("C:\\V\\of.txt", "1C:\\a.txt\r\n0C:\\b.txt\r\n");
    EXPECT_EQ(r.sources.ReminderText(), "a\r\nb");
    EXPECT_TRUE(r.sources.ReminderPlaysSound());
    EXPECT_EQ(r.sources.ReminderSoundFile(), "C:\\ding.wav");
    const ExecutorListContent files = r.sources.LoadList(ExecutorList::OpenFiles);
    EXPECT_EQ(files.itemCount, 2);
    EXPECT_EQ(files.ticked, std::vector<std::string>{"C:\\a.txt"});
    WritePacked(r.config, ConfigKey::ReminderCheckBox, {1, 0, 0});
    EXPECT_FALSE(r.sources.ReminderPlaysSound());
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

// While the window is hidden nothing is read; shown again, the network line waits for one
// whole second of its own instead of showing the traffic of the whole hidden time.
TEST(MainWindowRules, LiveFiguresStartFreshWhenTheWindowShowsAgain) {
    Rig r;
    auto table = [](std::uint64_t in) { return InterfaceTable{{1, in, 0, true, false, false}}; };
    r.system.interfaces = {table(0), table(2048)};
    r.model.SelectScheduleKind(ScheduleKind::MonitorNetwork);  // reads 0: the first figure
    r.model.ShowLiveStatus();                                  // 2 KB in its second
    EXPECT_NE(r.view.status[0].find("2"), std::string::npos) << r.view.status[0];

    r.model.SetLiveStatusVisible(false);
    r.model.SetLiveStatusVisible(false);
    EXPECT_TRUE(r.system.interfaces.empty());  // nothing read while hidden

    // 60 MB went by while hidden; then one more second with 3 KB.
    r.system.interfaces = {table(2048 + 60 * 1024 * 1024), table(2048 + 60 * 1024 * 1024 + 3072)};
    r.model.SetLiveStatusVisible(true);
    EXPECT_EQ(r.view.status[0], "");  // no figure spanning the hidden minute
    EXPECT_EQ(r.view.status[1], "");
    r.model.ShowLiveStatus();  // the status timer's next tick
    EXPECT_EQ(r.view.status[0], LoadText(Text::DownloadLabel) + "3");
}

}  // namespace
}  // namespace vlm
