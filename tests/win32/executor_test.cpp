#include "core/execution/executor.h"

#include <gtest/gtest.h>

#include "core/config/text_table.h"

#include "core/test_support.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win32_system.h"
#include "support/process.h"
#include "support/quiet_executor_host.h"
#include "support/scratch.h"
#include "support/wait.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {
namespace {

using Host = test::QuietExecutorHost;

struct Rig {
    SystemClock clock;
    Win32System system{clock, LoadText(Text::DryRunRefused)};
    Host host;
    ScriptedPrompter prompter;
    ProgramFlags flags;
    AppSettings settings = AppSettings::Defaults();
    Executor executor{system, host, host, prompter, flags, settings};
};

std::string helperProgram() { return test::ThisExeFolder() + "window_program.exe"; }

TEST(ExecutorWin32, ClosesAHelperWindowWithCloseOrQuit) {
    for (bool force : {false, true}) {
        const std::string title = force ? "Velmora helper quit" : "Velmora helper close";
        test::Process helper(helperProgram(), title);
        ASSERT_NE(helper.WaitForWindow(title), nullptr);
        Rig rig;
        rig.settings.SetFlag(SettingsFlag::ForceCloseProgram, force);
        rig.host.closeItems = {title};
        EXPECT_TRUE(rig.executor.PerformTask(TaskKind::CloseProgram));
        ASSERT_TRUE(helper.exited(10000));
        EXPECT_EQ(helper.exitCode(), force ? 20u : 10u);
    }
}

TEST(ExecutorWin32, OnlyOneOfTwoWindowsWithTheTitleGetsTheMessage) {
    test::Process first(helperProgram(), "Velmora twin");
    test::Process second(helperProgram(), "Velmora twin");
    ASSERT_NE(first.WaitForWindow("Velmora twin"), nullptr);
    ASSERT_NE(second.WaitForWindow("Velmora twin"), nullptr);
    Rig rig;
    rig.settings.SetFlag(SettingsFlag::ForceCloseProgram, false);  // WM_CLOSE: exit code 10
    rig.host.closeItems = {"Velmora twin"};
    rig.executor.PerformTask(TaskKind::CloseProgram);
    ASSERT_TRUE(test::Poll([&] { return first.exited(0) || second.exited(0); }, 5000));
    // The other one is told to quit (exit code 20) by a message posted after the executor's:
    // had the executor posted it a WM_CLOSE as well, it would have ended by that first.
    const test::Process& closed = first.exited(0) ? first : second;
    const test::Process& other = first.exited(0) ? second : first;
    EXPECT_EQ(closed.exitCode(), 10u);
    PostMessageA(other.FindWindowOf("Velmora twin"), WM_QUIT, 0, 0);
    ASSERT_TRUE(other.exited(10000));
    EXPECT_EQ(other.exitCode(), 20u);  // exactly one got the close message
}

TEST(ExecutorWin32, EndsEveryProcessOfTheExecutableName) {
    test::Process a(helperProgram(), "Velmora by name A");
    test::Process b(helperProgram(), "Velmora by name B");
    ASSERT_NE(a.WaitForWindow("Velmora by name A"), nullptr);
    ASSERT_NE(b.WaitForWindow("Velmora by name B"), nullptr);
    Rig rig;
    rig.host.closeItems = {"WINDOW_PROGRAM.EXE"};  // the name is compared exactly
    rig.executor.PerformTask(TaskKind::CloseProgram);
    EXPECT_FALSE(a.exited(1000));
    rig.host.closeItems = {"window_program.exe"};
    rig.executor.PerformTask(TaskKind::CloseProgram);
    ASSERT_TRUE(a.exited(10000));
    ASSERT_TRUE(b.exited(10000));
    EXPECT_EQ(a.exitCode(), 0u);  // terminated, not closed
    EXPECT_EQ(b.exitCode(), 0u);
}

TEST(ExecutorWin32, OpensADocumentInItsFolderThroughTheHelperLibrary) {
    const std::string folder = test::NewScratchFolder("open");
    const std::string program = folder + "started_program.exe";
    ASSERT_TRUE(CopyFileA((test::ThisExeFolder() + "started_program.exe").c_str(), program.c_str(), FALSE));
    Rig rig;
    rig.host.openItems = {program};
    rig.executor.PerformTask(TaskKind::OpenFile);
    std::string started;
    test::Poll([&] { return !(started = test::ReadWholeFile(folder + "started.txt")).empty(); }, 10000);
    // The working folder is the file's folder, written without its trailing backslash.
    EXPECT_EQ(started + "\\", folder);
}

TEST(ExecutorWin32, DryRunLogsEveryActionInsteadOfPerformingIt) {
    const std::string folder = test::NewScratchFolder("dry");
    const std::string log = folder + "dry.log";
    SetEnvironmentVariableA("VLM_DRY_RUN", log.c_str());
    test::Process helper(helperProgram(), "Velmora dry helper");
    ASSERT_NE(helper.WaitForWindow("Velmora dry helper"), nullptr);
    {
        Rig rig;
        ASSERT_TRUE(rig.system.DryRun());
        rig.host.closeItems = {"Velmora dry helper", "window_program.exe"};
        rig.host.openItems = {folder + "plan.txt"};
        for (TaskKind k :
             {TaskKind::Shutdown, TaskKind::Restart, TaskKind::Logoff, TaskKind::Standby, TaskKind::Hibernate,
              TaskKind::CloseProgram, TaskKind::Disconnect, TaskKind::OpenFile, TaskKind::CloseMonitor})
            rig.executor.PerformTask(k);
        rig.system.SetLocalTime(LocalTime{2026, 12, 24, 18, 30, 5});
    }
    SetEnvironmentVariableA("VLM_DRY_RUN", nullptr);
    EXPECT_FALSE(helper.exited(500));  // nothing was closed for real

    // Each line: "YYYY-MM-DD hh:mm:ss " then the action.
    std::vector<std::string> actions;
    std::string content = test::ReadWholeFile(log);
    for (size_t pos = 0; pos < content.size();) {
        size_t eol = content.find("\r\n", pos);
        ASSERT_NE(eol, std::string::npos) << "every line ends in CRLF";
        std::string line = content.substr(pos, eol - pos);
        ASSERT_GT(line.size(), 20u);
        EXPECT_EQ(line[4], '-');
        EXPECT_EQ(line[13], ':');
        actions.push_back(line.substr(20));
        pos = eol + 2;
    }
    const std::string pid = std::to_string(helper.pid());
    EXPECT_EQ(actions,
              (std::vector<std::string>{
                  "shutdown flags=13",
                  "restart flags=6",
                  "logoff flags=4",
                  "standby",
                  "hibernate",
                  "close-window title=\"Velmora dry helper\" message=WM_CLOSE",
                  "terminate pid=" + pid + " name=\"window_program.exe\"",
                  "open path=\"" + folder + "plan.txt\" folder=\"" + folder.substr(0, folder.size() - 1) + "\"",
                  "monitor-off",
                  "set-time \"2026-12-24 18:30:05\"",
              }));
}

TEST(ExecutorWin32, ADryRunWhoseLogCannotBeWrittenRefusesEveryActionAndSaysSoOnce) {
    const std::string folder = test::NewScratchFolder("dry-refused");
    test::Process helper(helperProgram(), "Velmora refused helper");
    ASSERT_NE(helper.WaitForWindow("Velmora refused helper"), nullptr);
    // Set at all means a dry run: a value longer than any path, and an empty one.
    for (const std::string& value : {folder + "missing\\" + std::string(600, 'x') + ".log", std::string()}) {
        SetEnvironmentVariableA("VLM_DRY_RUN", value.c_str());
        ErrorRecorder errors;
        {
            Rig rig;
            ASSERT_TRUE(rig.system.DryRun()) << value.size();
            rig.host.closeItems = {"Velmora refused helper", "window_program.exe"};
            for (TaskKind k : {TaskKind::CloseProgram, TaskKind::CloseMonitor, TaskKind::Standby})
                rig.executor.PerformTask(k);
            EXPECT_TRUE(rig.system.SetLocalTime(LocalTime{2026, 12, 24, 18, 30, 5}));
        }
        ASSERT_EQ(errors.errors.size(), 1u) << value.size();
        EXPECT_EQ(errors.errors[0].rfind(LoadText(Text::DryRunRefused) + " " + value, 0), 0u) << errors.errors[0];
    }
    SetEnvironmentVariableA("VLM_DRY_RUN", nullptr);
    EXPECT_FALSE(helper.exited(500));  // nothing was closed for real
}

}  // namespace
}  // namespace vlm
