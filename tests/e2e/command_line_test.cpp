#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

// Waits until the file holds the text; returns the file's content.
std::string waitForText(const std::string& path, const std::string& text, DWORD timeoutMs) {
    std::string content;
    for (DWORD waited = 0; waited < timeoutMs; waited += 100) {
        content = test::ReadWholeFile(path);
        if (content.find(text) != std::string::npos) break;
        Sleep(100);
    }
    return content;
}

TEST(CommandLine, CountdownFromTheCommandLinePerformsItsTaskInADryRun) {
    const std::string folder = test::NewScratchFolder("cli-countdown");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "cm 0 0,0,2", {"VLM_DRY_RUN=" + log});
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    const std::string content = waitForText(log, "monitor-off", 15000);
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
