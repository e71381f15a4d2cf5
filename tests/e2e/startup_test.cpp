#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

std::string readIni(const std::string& path, const char* section, const char* key) {
    char buffer[1024];
    GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, path.c_str());
    return buffer;
}

TEST(Startup, WritesTheNoteAtOnceAndMainAtExit) {
    std::string folder = test::NewScratchFolder("start");
    test::Process vlm(test::InstallProgram(folder), "");
    ASSERT_TRUE(vlm.started());
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    const std::string ini = folder + "vlm.ini";
    EXPECT_EQ(readIni(ini, "Note", "Note").substr(0, 45), "This file is the configuration file of Velmor");
    EXPECT_EQ(readIni(ini, "Main", "Left"), "<missing>");
    PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(vlm.exited(10000));
    EXPECT_EQ(vlm.exitCode(), 0u);
    EXPECT_EQ(readIni(ini, "Main", "ComboBox"), "0000005900005900000000");
    EXPECT_NE(readIni(ini, "Main", "Left"), "<missing>");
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
