#include <gtest/gtest.h>

#include "support/program_run.h"

namespace vlm {
namespace {

TEST(Floating, EnabledInTheIniItShowsAtStartAndExitWritesItsKeys) {
    test::ProgramRun run("floating", "",
                         test::RunOptions::WithIni("[Floating window]\r\nEnable floating window=1\r\nLeft=1500\r\n"
                                                   "Top=750\r\nWidth=1200\r\nHeight=900\r\nMode=1\r\n"));
    ASSERT_NE(run.MainWindow(), nullptr);
    HWND floating = run.process.WaitForWindow("Floating window", 10000, "VelmoraFloating");
    ASSERT_NE(floating, nullptr);
    RECT r;
    GetWindowRect(floating, &r);
    EXPECT_EQ(r.left, 100);  // 1500 twips at 96 DPI
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, 80);
    PostMessageA(run.MainWindow(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(run.Ini("Floating window", "Left"), "1500");
    EXPECT_EQ(run.Ini("Floating window", "Width"), "1200");
    EXPECT_EQ(run.Ini("Floating window", "Mode"), "1");
    EXPECT_EQ(run.Ini("Floating window", "Enable floating window"), "1");
    for (const char* key :
         {"Always on top", "Auto-Hide", "Flash during Auto-Hide", "Position of Auto-Hide", "Hide when cursor point to",
          "No border frame", "Frame color", "Background color", "Font color", "Background picture"})
        EXPECT_NE(run.Ini("Floating window", key), "<missing>") << key;
}

TEST(Floating, DisabledInTheIniItStaysHidden) {
    test::ProgramRun run("floating-off", "",
                         test::RunOptions::WithIni("[Floating window]\r\nEnable floating window=0\r\n"));
    ASSERT_NE(run.MainWindow(), nullptr);
    EXPECT_EQ(run.process.WaitForWindow("Floating window", 1500, "VelmoraFloating"), nullptr);
    PostMessageA(run.MainWindow(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(run.Ini("Floating window", "Enable floating window"), "0");
}

}  // namespace
}  // namespace vlm
