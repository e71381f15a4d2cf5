#include <gtest/gtest.h>

#include "support/program_run.h"

namespace vlm {
namespace {

using test::ProgramRun;

TEST(CommandLine, CountdownFromTheCommandLinePerformsItsTaskInADryRun) {
    ProgramRun run("cli-countdown", "cm 0 0,0,2");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    const std::string content = run.WaitForLog("monitor-off", 15000);
    ASSERT_NE(content.find("monitor-off"), std::string::npos) << content;
    // "YYYY-MM-DD hh:mm:ss monitor-off" with CRLF.
    EXPECT_EQ(content.size(), 19u + 1 + 11 + 2) << content;
    EXPECT_EQ(content.substr(4, 1), "-");
    EXPECT_FALSE(run.process.exited(0));  // a countdown without repeats stops, the program stays
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(run.Ini("Main", "CheckBox"), "000000000100");
    EXPECT_EQ(run.Ini("Main", "ComboBox"), "0000000200005900000000");
}

TEST(CommandLine, ClosingWhileACountdownRunsAsksAndSavesTheChoice) {
    ProgramRun run("cli-ask", "SD 0 0,0,30");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND question = run.MessageBox(10000);
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(run.Ini("Main", "CheckBox"), "100000000000");
    EXPECT_EQ(run.Ini("Main", "ComboBox"), "0000003000005900000000");
    EXPECT_FALSE(test::FileExists(run.log));  // nothing was performed
}

TEST(CommandLine, AtOnceShutdownClosesTheProgramFirstAndKeepsTheSavedChoice) {
    ProgramRun run("cli-sd", "sd", test::RunOptions::WithIni("[Main]\r\nCheckBox=000000000010\r\n"));
    ASSERT_TRUE(run.process.exited(20000));
    EXPECT_NE(test::ReadWholeFile(run.log).find(" shutdown flags=13\r\n"), std::string::npos);
    EXPECT_EQ(run.Ini("Main", "CheckBox"), "000000000010");
    EXPECT_NE(run.Ini("Main", "Left"), "<missing>");
}

TEST(CommandLine, ShutdownCountdownEndsInTheShutdownLineAndSavesTheChoice) {
    ProgramRun run("cli-sd3", "SD 0 0,0,3");
    // Timed from the window's showing, which comes before the command line is handled:
    // Wine's start-up, however slow, is not part of the countdown.
    ASSERT_NE(run.MainWindow(), nullptr);
    const DWORD shown = GetTickCount();
    ASSERT_TRUE(run.process.exited(20000));  // the program closes itself before the shutdown
    const DWORD elapsed = GetTickCount() - shown;
    EXPECT_GE(elapsed, 2000u);  // three seconds counted from a second boundary less than one second ago
    EXPECT_LE(elapsed, 8000u);
    EXPECT_NE(test::ReadWholeFile(run.log).find(" shutdown flags=13\r\n"), std::string::npos);
    EXPECT_EQ(run.Ini("Main", "CheckBox"), "100000000000");
    EXPECT_EQ(run.Ini("Main", "ComboBox"), "0000000300005900000000");
}

TEST(CommandLine, TwoCharacterCodeR0SelectsIdleButChecksNothing) {
    ProgramRun run("cli-r0", "R0 1,0,0", test::RunOptions::NoDryRun());
    HWND box = run.MessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(test::MessageBoxText(box), "You didn't select the task will be performed!");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(run.Ini("Main", "CheckBox"), "000000000000");
    EXPECT_EQ(run.Ini("Main", "ComboBox").substr(0, 2), "01");
}

TEST(CommandLine, CancellingTheExitQuestionKeepsTheCountdownRunning) {
    ProgramRun run("cli-keep", "CM 0 0,10,0");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND question = run.MessageBox(10000);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(test::MessageBoxText(question), "The timer is running. Do you want to exit?");
    ASSERT_TRUE(test::ClickButton(question, "Cancel"));
    ASSERT_TRUE(test::Poll([&] { return !IsWindow(question); }, 10000));
    // Two more seconds of the program's own timers: an exit would have come by then.
    EXPECT_TRUE(test::WaitForProgramSeconds(main, 2)) << run.process.Describe();
    EXPECT_FALSE(run.process.exited(0));
    // Still running: Cancel is enabled and Start is not.
    EXPECT_TRUE(IsWindowEnabled(test::ChildByText(main, "C&ancel")));
    EXPECT_FALSE(IsWindowEnabled(test::ChildByText(main, "St&art")));
    ASSERT_TRUE(test::ClickButton(main, "C&ancel"));
    EXPECT_TRUE(test::Poll([&] { return IsWindowEnabled(test::ChildByText(main, "St&art")) != FALSE; }, 10000));
    PostMessageA(main, WM_CLOSE, 0, 0);  // nothing runs now: no question
    ASSERT_TRUE(run.process.exited(10000));
}

}  // namespace
}  // namespace vlm
