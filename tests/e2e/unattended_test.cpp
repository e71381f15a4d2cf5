#include <gtest/gtest.h>

#include <cstdio>

#include "support/process.h"
#include "support/program_run.h"
#include "support/scratch.h"
#include "support/wait.h"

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

// Started to switch the monitor off in 3 s from a folder where the settings cannot be kept,
// with its show/hide hotkey held by another program: nobody clicks, and the monitor goes
// off all the same; what went wrong is told in one box, open while the countdown runs.
// writes_test.sh mounts the read-only folder (with that hotkey in its vlm.ini) and names it
// in VLM_READ_ONLY_FOLDER.
TEST(Unattended, StartUpErrorsDoNotHoldBackTheCommandLine) {
    char folder[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("VLM_READ_ONLY_FOLDER", folder, sizeof folder))
        GTEST_SKIP() << "run by writes_test.sh, which makes a read-only folder";
    // Ctrl+Alt+F12, held by this process: the "other program".
    ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, VK_F12));
    struct Release {
        ~Release() { UnregisterHotKey(nullptr, 1); }
    } release;
    const std::string log = test::NewScratchFolder("startup-errors") + "dry.log";
    test::Process vlm(std::string(folder) + "\\vlm.exe", "CM 0 0,0,3", {"VLM_DRY_RUN=" + log});
    const std::string content = test::WaitForFileText(log, " monitor-off\r\n", 12000);
    EXPECT_NE(content.find(" monitor-off\r\n"), std::string::npos) << content;
    HWND box = vlm.WaitForWindow("Velmora", 5000, "#32770");
    ASSERT_NE(box, nullptr);
    const std::string text = test::MessageBoxText(box);
    EXPECT_EQ(text.rfind("Changes to the settings will not be kept", 0), 0u) << text;
    EXPECT_NE(text.find("another program already uses them"), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    for (int waited = 0; waited < 2000 && IsWindow(box); waited += 50) Sleep(50);
    EXPECT_EQ(vlm.WaitForWindow("Velmora", 1000, "#32770"), nullptr);  // one box, not one per error
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 10000 && !vlm.exited(0); waited += 100) {
        if (HWND more = vlm.WaitForWindow("Velmora", 0, "#32770")) PostMessageA(more, WM_COMMAND, IDOK, 0);
        Sleep(100);
    }
    EXPECT_TRUE(vlm.exited(0));
}

// A monitor started from the command line takes its first reading when it starts: an idle
// machine's processor is not taken for a busy one, nor every octet since the network
// adapter came up for one second's traffic.
TEST(Unattended, MonitorsDoNotFireOnTheirFirstReading) {
    for (const char* argument : {"CM 7 0,0,100000,0,0,0", "CM 6 0,95,0,0,0"}) {
        SCOPED_TRACE(argument);
        const std::string folder = test::NewScratchFolder("first-reading");
        const std::string log = folder + "dry.log";
        test::Process vlm(test::InstallProgram(folder), argument, {"VLM_DRY_RUN=" + log});
        HWND main = vlm.WaitForWindow("Velmora");
        ASSERT_NE(main, nullptr) << vlm.Describe();
        FILETIME idle0, kernel0, user0, idle1, kernel1, user1;
        GetSystemTimes(&idle0, &kernel0, &user0);
        const std::string content = test::WaitForFileText(log, "monitor-off", 10000);
        GetSystemTimes(&idle1, &kernel1, &user1);
        // The processor case needs an idle machine: on one kept busy by other work the
        // monitor is right to fire.
        auto ticks = [](const FILETIME& f) { return (ULONGLONG{f.dwHighDateTime} << 32) | f.dwLowDateTime; };
        const double all = static_cast<double>(ticks(kernel1) - ticks(kernel0) + ticks(user1) - ticks(user0));
        const double busy = all > 0 ? 100 * (1 - static_cast<double>(ticks(idle1) - ticks(idle0)) / all) : 0;
        if (argument[3] == '6' && busy > 80) {
            std::printf("not shown: the machine was %.0f %% busy meanwhile\n", busy);
        } else {
            EXPECT_EQ(content.find("monitor-off"), std::string::npos) << content << "busy " << busy << " %";
        }
        PostMessageA(main, WM_CLOSE, 0, 0);
        HWND ask = vlm.WaitForWindow("Velmora", 5000, "#32770");  // "The timer is running. ..."
        if (ask) PostMessageA(ask, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(vlm.exited(10000)) << vlm.Describe();
    }
}

// The question of an "At once" request holds no schedule: a running-once second that comes
// while the question stays open fires at that second, and once.
TEST(Unattended, ARunningOnceSecondFiresWhileAnAtOnceQuestionIsOpen) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME time;
    SystemTimeToFileTime(&now, &time);
    ULARGE_INTEGER ticks{{time.dwLowDateTime, time.dwHighDateTime}};
    ticks.QuadPart += 25ull * 10000000ull;  // 25 s ahead
    time = {ticks.LowPart, ticks.HighPart};
    SYSTEMTIME target;
    FileTimeToSystemTime(&time, &target);
    char argument[64], second[32];
    std::snprintf(argument, sizeof argument, "CM 2 %d,%d,%d,%d", target.wDay, target.wHour, target.wMinute,
                  target.wSecond);
    std::snprintf(second, sizeof second, "%02d:%02d:%02d monitor-off", target.wHour, target.wMinute, target.wSecond);
    test::ProgramRun run("at-once-question", argument);
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    // "At once" Open file from the tray menu, with no files to open: the question whether to
    // add some now stays open across the target second.
    PostMessageA(main, WM_COMMAND, 2100 + 8, 0);
    HWND question = run.MessageBox();
    ASSERT_NE(question, nullptr);
    const std::string content = run.WaitForLog(" monitor-off\r\n", 40000);
    EXPECT_NE(content.find(second), std::string::npos) << "due " << second << ", logged:\n" << content;
    EXPECT_TRUE(IsWindow(question)) << "the question was to stay open across the moment";
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(question); }));
    // Two more of the program's seconds: the moment is not performed a second time.
    EXPECT_TRUE(test::WaitForProgramSeconds(main, 2));
    const std::string after = test::ReadWholeFile(run.log);
    EXPECT_EQ(after.find(" monitor-off"), after.rfind(" monitor-off")) << after;
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 10000 && !run.process.exited(0); waited += 100) {
        if (HWND box = run.process.WaitForWindow("Velmora", 0, "#32770")) PostMessageA(box, WM_COMMAND, IDYES, 0);
        Sleep(100);
    }
}

}  // namespace
}  // namespace vlm
