#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

TEST(CommandLine, CountdownFromTheCommandLinePerformsItsTaskInADryRun) {
    const std::string folder = test::NewScratchFolder("cli-countdown");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "cm 0 0,0,2", {"VLM_DRY_RUN=" + log});
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    const std::string content = test::WaitForFileText(log, "monitor-off", 15000);
    ASSERT_NE(content.find("monitor-off"), std::string::npos) << content;
    // "YYYY-MM-DD hh:mm:ss monitor-off" with CRLF.
    EXPECT_EQ(content.size(), 19u + 1 + 11 + 2) << content;
    EXPECT_EQ(content.substr(4, 1), "-");
    EXPECT_FALSE(vlm.exited(0));  // a countdown without repeats stops, the program stays
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(vlm.exited(10000));
    const std::string ini = folder + "vlm.ini";
    EXPECT_EQ(test::ReadIni(ini, "Main", "CheckBox"), "000000000100");
    EXPECT_EQ(test::ReadIni(ini, "Main", "ComboBox"), "0000000200005900000000");
}

TEST(CommandLine, ClosingWhileACountdownRunsAsksAndSavesTheChoice) {
    const std::string folder = test::NewScratchFolder("cli-ask");
    test::Process vlm(test::InstallProgram(folder), "SD 0 0,0,30", {"VLM_DRY_RUN=" + folder + "dry.log"});
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND question = vlm.WaitForWindow("Velmora", 10000, "#32770");
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(vlm.exited(10000));
    const std::string ini = folder + "vlm.ini";
    EXPECT_EQ(test::ReadIni(ini, "Main", "CheckBox"), "100000000000");
    EXPECT_EQ(test::ReadIni(ini, "Main", "ComboBox"), "0000003000005900000000");
    EXPECT_FALSE(test::FileExists(folder + "dry.log"));  // nothing was performed
}

TEST(CommandLine, AtOnceShutdownClosesTheProgramFirstAndKeepsTheSavedChoice) {
    const std::string folder = test::NewScratchFolder("cli-sd");
    const std::string ini = folder + "vlm.ini";
    test::WriteWholeFile(ini, "[Main]\r\nCheckBox=000000000010\r\n");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "sd", {"VLM_DRY_RUN=" + log});
    ASSERT_TRUE(vlm.exited(20000));
    EXPECT_NE(test::ReadWholeFile(log).find(" shutdown flags=13\r\n"), std::string::npos);
    EXPECT_EQ(test::ReadIni(ini, "Main", "CheckBox"), "000000000010");
    EXPECT_NE(test::ReadIni(ini, "Main", "Left"), "<missing>");
}

}  // namespace
}  // namespace vlm

namespace vlm {
namespace {

TEST(CommandLine, ShutdownCountdownEndsInTheShutdownLineAndSavesTheChoice) {
    const std::string folder = test::NewScratchFolder("cli-sd3");
    const std::string log = folder + "dry.log";
    const DWORD start = GetTickCount();
    test::Process vlm(test::InstallProgram(folder), "SD 0 0,0,3", {"VLM_DRY_RUN=" + log});
    ASSERT_NE(vlm.WaitForWindow("Velmora"), nullptr);
    ASSERT_TRUE(vlm.exited(20000));  // the program closes itself before the shutdown
    const DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 3000u);
    EXPECT_LE(elapsed, 10000u);
    EXPECT_NE(test::ReadWholeFile(log).find(" shutdown flags=13\r\n"), std::string::npos);
    const std::string ini = folder + "vlm.ini";
    EXPECT_EQ(test::ReadIni(ini, "Main", "CheckBox"), "100000000000");
    EXPECT_EQ(test::ReadIni(ini, "Main", "ComboBox"), "0000000300005900000000");
}

TEST(CommandLine, TwoCharacterCodeR0SelectsIdleButChecksNothing) {
    const std::string folder = test::NewScratchFolder("cli-r0");
    test::Process vlm(test::InstallProgram(folder), "R0 1,0,0");
    HWND box = vlm.WaitForWindow("Velmora", 20000, "#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(test::MessageBoxText(box), "You didn't select the task will be performed!");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(vlm.exited(10000));
    const std::string ini = folder + "vlm.ini";
    EXPECT_EQ(test::ReadIni(ini, "Main", "CheckBox"), "000000000000");
    EXPECT_EQ(test::ReadIni(ini, "Main", "ComboBox").substr(0, 2), "01");
}

TEST(CommandLine, CancellingTheExitQuestionKeepsTheCountdownRunning) {
    const std::string folder = test::NewScratchFolder("cli-keep");
    test::Process vlm(test::InstallProgram(folder), "CM 0 0,10,0", {"VLM_DRY_RUN=" + folder + "dry.log"});
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND question = vlm.WaitForWindow("Velmora", 10000, "#32770");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(test::MessageBoxText(question), "The timer is running. Do you want to exit?");
    ASSERT_TRUE(test::ClickButton(question, "Cancel"));
    Sleep(1500);
    EXPECT_FALSE(vlm.exited(0));
    // Still running: Cancel is enabled and Start is not.
    EXPECT_TRUE(IsWindowEnabled(test::ChildByText(main, "C&ancel")));
    EXPECT_FALSE(IsWindowEnabled(test::ChildByText(main, "St&art")));
    ASSERT_TRUE(test::ClickButton(main, "C&ancel"));
    Sleep(500);
    EXPECT_TRUE(IsWindowEnabled(test::ChildByText(main, "St&art")));
    PostMessageA(main, WM_CLOSE, 0, 0);  // nothing runs now: no question
    ASSERT_TRUE(vlm.exited(10000));
}

}  // namespace
}  // namespace vlm
