#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

// Should the program shut down for real here, the Wine session of the test prefix ends and
// takes this test program with it: the run fails instead of passing.
TEST(DryRun, ALogThatCannotBeWrittenRefusesTheShutdownAndSaysSo) {
    const std::string folder = test::NewScratchFolder("dry-refused");
    // Longer than any buffer for a path, in a folder that does not exist.
    const std::string log = folder + "missing\\" + std::string(600, 'x') + ".log";
    test::Process vlm(test::InstallProgram(folder), "SD", {"VLM_DRY_RUN=" + log});
    HWND box = vlm.WaitForWindow("Velmora", 20000, "#32770");
    ASSERT_NE(box, nullptr) << "the refusal was not shown";
    EXPECT_EQ(test::MessageBoxText(box).rfind("Dry run: nothing is performed while the log cannot be written.", 0), 0u)
        << test::MessageBoxText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(vlm.exited(10000));
    EXPECT_EQ(vlm.exitCode(), 0u);
    // The program closed itself before the shutdown was due, as it would for a real one.
    EXPECT_NE(test::ReadIni(folder + "vlm.ini", "Main", "Left"), "<missing>");
}

}  // namespace
}  // namespace vlm
