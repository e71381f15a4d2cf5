#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/process.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "support/wait.h"
#include "ui/editors/editor_ids.h"

namespace vlm {
namespace {

TEST(MonitorEndToEnd, ThresholdsThatHoldSwitchTheMonitorOffAfterTheirSpan) {
    struct Case {
        const char* argument;
        const char* section;
        const char* comboBox;
    };
    const Case cases[] = {
        {"CM 6 0,0,0,0,1", "Monitor CPU", "000000001000000"},            // CPU more than 0 % for 1 s
        {"CM 5 0,1,0,0,1", "Monitor memory", "00000100"},                // more than 1 KB free
        {"CM 7 0,1,2000000000,0,0,1", "Monitor network", "0000010001"},  // download below 2,000,000,000 KB/s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // The processor is kept busy, so that the CPU monitor's condition holds whatever else
        // the machine does (an idle machine may read 0 %, a saturated one 100 %).
        std::atomic<bool> spin{c.section == std::string("Monitor CPU")};
        std::thread spinner([&] {
            while (spin) {
            }
        });
        struct Join {
            std::atomic<bool>& spin;
            std::thread& thread;
            ~Join() {
                spin = false;
                thread.join();
            }
        } join{spin, spinner};
        const std::string folder = test::NewScratchFolder("monitor");
        const std::string log = folder + "dry.log";
        test::Process vlm(test::InstallProgram(folder), c.argument, {"VLM_DRY_RUN=" + log});
        HWND main = vlm.WaitForWindow("Velmora");
        ASSERT_NE(main, nullptr) << vlm.Describe();
        const std::string content = test::WaitForFileText(log, "monitor-off", 10000);
        EXPECT_NE(content.find(" monitor-off\r\n"), std::string::npos) << content;
        EXPECT_EQ(test::ReadIni(folder + "vlm.ini", c.section, "ComboBox"), c.comboBox);
        PostMessageA(main, WM_CLOSE, 0, 0);
        EXPECT_TRUE(vlm.exited(10000)) << vlm.Describe();
    }
}

TEST(MonitorEndToEnd, ProgramMonitorFiresWhileTheProgramRunsAndNotAfterItEnded) {
    const std::string folder = test::NewScratchFolder("monitor-program");
    // A program of a name no other test uses, so that only this test's copy counts.
    const std::string name = "watched-" + std::to_string(GetCurrentProcessId()) + ".exe";
    ASSERT_TRUE(CopyFileA((test::ThisExeFolder() + "window_program.exe").c_str(), (folder + name).c_str(), FALSE));
    {
        test::Process earlier(folder + name, "Watched earlier");
        ASSERT_NE(earlier.WaitForWindow("Watched earlier"), nullptr);
        PostMessageA(earlier.WaitForWindow("Watched earlier"), WM_CLOSE, 0, 0);
        ASSERT_TRUE(earlier.exited(10000));
    }
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "CM 8 0,0,0,1," + name, {"VLM_DRY_RUN=" + log});
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    // Three of the program's seconds, more than the monitor's one-second span: it would have
    // fired by then.
    EXPECT_TRUE(test::WaitForProgramSeconds(main, 3)) << vlm.Describe();
    EXPECT_FALSE(test::FileExists(log)) << test::ReadWholeFile(log);

    test::Process watched(folder + name, "Watched now");
    ASSERT_NE(watched.WaitForWindow("Watched now"), nullptr);
    const std::string content = test::WaitForFileText(log, "monitor-off", 10000);
    EXPECT_NE(content.find(" monitor-off\r\n"), std::string::npos) << content;
    PostMessageA(watched.WaitForWindow("Watched now"), WM_CLOSE, 0, 0);
    EXPECT_TRUE(watched.exited(10000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(vlm.exited(10000));
}

TEST(MonitorEndToEnd, SettingsOpensTheChosenMonitorDialogAndOkStoresIntoTheIni) {
    const std::string folder = test::NewScratchFolder("monitor-settings");
    const std::string ini = folder + "vlm.ini";
    test::WriteWholeFile(ini, "[Main]\r\nComboBox=0600005900005900000000\r\n");  // "Monitor CPU" chosen
    test::Process vlm(test::InstallProgram(folder), "");
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(test::ClickButton(main, "Se&ttings..."));
    HWND dialog = vlm.WaitForWindow("Monitor CPU", 10000, "#32770");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowEnabled(main));  // modal to the main window
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), main);
    test::SaveWindowBitmap(dialog, test::NewScratchFolder("screens") + "monitor-cpu-from-settings.bmp");

    HWND percent = GetDlgItem(dialog, kMonitorCoId + 4);
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(SendMessageA(percent, CB_GETCOUNT, 0, 0), 101);
    SendMessageA(percent, CB_SETCURSEL, 42, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kMonitorCoId + 4, CBN_SELCHANGE), reinterpret_cast<LPARAM>(percent));
    ASSERT_TRUE(test::ClickButton(dialog, "&Ok"));
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(dialog); }, 10000));
    EXPECT_EQ(test::ReadIni(ini, "Monitor CPU", "ComboBox"), "000000059000042");
    EXPECT_TRUE(test::Poll([&] { return IsWindowEnabled(main) != FALSE; }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(vlm.exited(10000));
}

}  // namespace
}  // namespace vlm
