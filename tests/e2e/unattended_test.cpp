#include <gtest/gtest.h>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

// Open file and Shutdown after a two-second countdown, started at start-up; the list of
// files to open holds a file that is not there and a damaged line. Nobody clicks anything.
TEST(Unattended, ErrorsOfAStartedTaskDoNotHoldBackItsShutdown) {
    const std::string folder = test::NewScratchFolder("unattended-sd");
    test::WriteWholeFile(folder + "vlm.ini",
                         "[Main]\r\nCheckBox=100000001000\r\nComboBox=0000000200005900000000\r\n"
                         "[Settings]\r\nCheckBox=00000000011010000000000\r\n");  // start the task at start-up
    test::WriteWholeFile(folder + "of.txt", "1" + folder + "missing.txt\r\n?damaged line\r\n");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "", {"VLM_DRY_RUN=" + log});
    const std::string content = test::WaitForFileText(log, " shutdown flags=13\r\n", 20000);
    const size_t open = content.find(" open path=\"" + folder + "missing.txt\"");
    const size_t shutdown = content.find(" shutdown flags=13\r\n");
    ASSERT_NE(shutdown, std::string::npos) << content;
    ASSERT_NE(open, std::string::npos) << content;
    EXPECT_LT(open, shutdown);
    // Only then is told what went wrong (the main window closed itself before the
    // shutdown); once that is answered the program ends.
    HWND box = vlm.WaitForWindow("Velmora", 20000, "#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(test::MessageBoxText(box).find("?damaged line"), std::string::npos) << test::MessageBoxText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(vlm.exited(10000));
}

// A list of programs to close that is mostly random bytes, then "C" at once: one message
// for the file, and the program goes on.
TEST(Unattended, ADamagedListFileGivesOneMessage) {
    const std::string folder = test::NewScratchFolder("unattended-cp");
    std::string bytes = "1no-such-program.exe\r\n";
    unsigned state = 12345;
    for (int i = 0; i < 200 * 1024; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    test::WriteWholeFile(folder + "cp.txt", bytes);
    test::Process vlm(test::InstallProgram(folder), "C", {"VLM_DRY_RUN=" + folder + "dry.log"});
    HWND box = vlm.WaitForWindow("Velmora", 20000, "#32770");
    ASSERT_NE(box, nullptr);
    const std::string text = test::MessageBoxText(box);
    EXPECT_EQ(text.rfind("Type mismatch in \"" + folder + "cp.txt\": ", 0), 0u) << text;
    EXPECT_NE(text.find(" lines do not begin with the check mark 0 or 1"), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int waited = 0; waited < 2000 && IsWindow(box); waited += 50) Sleep(50);
    EXPECT_EQ(vlm.WaitForWindow("Velmora", 2000, "#32770"), nullptr);  // no second message
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(vlm.exited(10000));
}

}  // namespace
}  // namespace vlm
