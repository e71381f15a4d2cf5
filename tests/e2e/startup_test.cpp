#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

TEST(Startup, WritesTheNoteAtOnceAndMainAtExit) {
    std::string folder = test::NewScratchFolder("start");
    test::Process vlm(test::InstallProgram(folder), "");
    ASSERT_TRUE(vlm.started());
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    const std::string ini = folder + "vlm.ini";
    EXPECT_EQ(test::ReadIni(ini, "Note", "Note").substr(0, 45), "This file is the configuration file of Velmor");
    // Centred on the screen, the countdown of 59 seconds chosen, no task kind ticked.
    RECT r;
    GetWindowRect(main, &r);
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);
    for (const char* box : {"&Shutdown", "Close &monitor", "Time synchroni&zation"})
        EXPECT_EQ(SendMessageA(test::ChildByText(main, box), BM_GETCHECK, 0, 0), BST_UNCHECKED) << box;
    EXPECT_TRUE(IsWindowVisible(test::ChildByText(main, "Countdown")));
    EXPECT_EQ(test::ReadIni(ini, "Main", "Left"), "<missing>");
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(vlm.exited(10000));
    EXPECT_EQ(vlm.exitCode(), 0u);
    EXPECT_EQ(test::ReadIni(ini, "Main", "ComboBox"), "0000005900005900000000");
    EXPECT_NE(test::ReadIni(ini, "Main", "Left"), "<missing>");
}

TEST(Startup, AnotherExecutableNameUsesItsOwnConfigFile) {
    std::string folder = test::NewScratchFolder("rename");
    test::Process vlm(test::InstallProgram(folder, "timer.exe"), "");
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(vlm.exited(10000));
    EXPECT_TRUE(test::FileExists(folder + "timer.ini"));
    EXPECT_FALSE(test::FileExists(folder + "vlm.ini"));
}

}  // namespace
}  // namespace vlm
