// Postponing from the pre-task reminder and a sleep across a running-once moment, end to end
// with the dry run. The sleep is the main window's thread frozen between the two power
// messages, so that its timer really misses the moment, as in a suspended computer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/process.h"
#include "support/scratch.h"

namespace vlm {
namespace {

std::string controlText(HWND control) {
    char text[2048] = {};
    SendMessageA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

ULONGLONG localNow100ns() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    FILETIME f;
    SystemTimeToFileTime(&now, &f);
    return ULARGE_INTEGER{{f.dwLowDateTime, f.dwHighDateTime}}.QuadPart;
}

// The running-once argument for `kind` a few seconds from now: "CM 2 day,h,m,s".
std::string runningOnceIn(const char* kind, int seconds, ULONGLONG* target = nullptr) {
    ULARGE_INTEGER u;
    u.QuadPart = localNow100ns() / 10000000ULL * 10000000ULL + static_cast<ULONGLONG>(seconds) * 10000000ULL;
    if (target) *target = u.QuadPart;
    FILETIME f{u.LowPart, u.HighPart};
    SYSTEMTIME t;
    FileTimeToSystemTime(&f, &t);
    char argument[64];
    std::snprintf(argument, sizeof argument, "%s 2 %d,%d,%d,%d", kind, t.wDay, t.wHour, t.wMinute, t.wSecond);
    return argument;
}

// Sends the suspend message, freezes the main window's thread for `ms`, then lets it go and
// sends the resume message.
void sleepComputer(HWND main, DWORD ms) {
    SendMessageA(main, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, GetWindowThreadProcessId(main, nullptr));
    ASSERT_NE(thread, nullptr);
    SuspendThread(thread);
    Sleep(ms);
    ResumeThread(thread);
    CloseHandle(thread);
    SendMessageA(main, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
}

void closeProgram(test::Process& vlm, HWND main) {
    SendMessageA(main, WM_COMMAND, MAKEWPARAM(1201, BN_CLICKED), 0);  // Cancel, so that exit does not ask
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 10000 && !vlm.exited(0); waited += 100) {
        if (HWND ask = vlm.WaitForWindow("Velmora", 0, "#32770")) PostMessageA(ask, WM_COMMAND, IDOK, 0);
        Sleep(100);
    }
    EXPECT_TRUE(vlm.exited(0));
}

// A two-second countdown with the pre-task reminder on, postponed by 10 minutes of one
// second each: the reminder comes back and the monitor goes off only then.
TEST(NightShift, APostponedCountdownComesBackAfterTheSpan) {
    const std::string folder = test::NewScratchFolder("night-postpone");
    test::WriteWholeFile(folder + "vlm.ini", "[Settings]\r\nCheckBox=10000000011000000000000\r\n");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "CM 0 0,0,2",
                      {"VLM_DRY_RUN=" + log, "VLM_POSTPONE_MINUTE_SECONDS=1"});
    HWND reminder = vlm.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(reminder, nullptr) << vlm.Describe();
    HWND postpone = GetDlgItem(reminder, 1103);
    ASSERT_NE(postpone, nullptr);
    const DWORD postponedAt = GetTickCount();
    PostMessageA(postpone, BM_CLICK, 0, 0);
    for (int waited = 0; waited < 5000 && IsWindow(reminder); waited += 50) Sleep(50);
    ASSERT_FALSE(IsWindow(reminder));
    HWND again = vlm.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(again, nullptr);
    const DWORD tookMs = GetTickCount() - postponedAt;
    EXPECT_GE(tookMs, 9000u);
    EXPECT_LT(tookMs, 14000u);
    EXPECT_EQ(test::ReadWholeFile(log).find("monitor-off"), std::string::npos);
    PostMessageA(again, WM_COMMAND, IDOK, 0);
    const std::string content = test::WaitForFileText(log, " monitor-off\r\n", 10000);
    EXPECT_NE(content.find(" monitor-off\r\n"), std::string::npos) << content;
    if (HWND main = vlm.WaitForWindow("Velmora")) closeProgram(vlm, main);
}

// A running-once moment passes while the computer sleeps: nothing is performed, one box says
// it was missed; a missed Reminder shows its popup once, saying when it was due.
TEST(NightShift, AMomentMissedWhileAsleepIsToldNotPerformed) {
    for (const char* kind : {"CM", "RD"}) {
        SCOPED_TRACE(kind);
        const std::string folder = test::NewScratchFolder("night-missed");
        const std::string log = folder + "dry.log";
        // A Reminder starts only with a message to show.
        test::WriteWholeFile(folder + "vlm.ini", "[Reminder]\r\nTextBox1=Time for bed\r\n");
        ULONGLONG target = 0;
        test::Process vlm(test::InstallProgram(folder), runningOnceIn(kind, 10, &target), {"VLM_DRY_RUN=" + log});
        HWND main = vlm.WaitForWindow("Velmora");
        ASSERT_NE(main, nullptr) << vlm.Describe();
        // The command has started the schedule once Start (control 1200) is disabled.
        for (int waited = 0; waited < 10000 && IsWindowEnabled(GetDlgItem(main, 1200)); waited += 50) Sleep(50);
        ASSERT_FALSE(IsWindowEnabled(GetDlgItem(main, 1200)));
        // Asleep from now until 7 s after the moment.
        const ULONGLONG now = localNow100ns();
        ASSERT_LT(now + 10000000ULL, target) << "the program took too long to start";
        sleepComputer(main, static_cast<DWORD>((target - now) / 10000) + 7000);
        HWND box = vlm.WaitForWindow("Velmora", 10000, "#32770");
        ASSERT_NE(box, nullptr) << vlm.Describe() << "\n" << test::ReadWholeFile(log) << runningOnceIn(kind, 0);
        const std::string text = test::MessageBoxText(box);
        EXPECT_EQ(text.rfind("While the computer was asleep, these tasks were due and were not performed:\r\n", 0), 0u)
            << text;
        EXPECT_NE(text.find(std::string("  ") + (kind[0] == 'C' ? "Close monitor" : "Reminder")), std::string::npos)
            << text;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        if (kind[0] == 'R') {
            HWND popup = vlm.WaitForWindow("Reminder", 10000, "#32770");
            ASSERT_NE(popup, nullptr);
            EXPECT_NE(controlText(GetDlgItem(popup, 1300)).find("This reminder was due at "), std::string::npos)
                << controlText(GetDlgItem(popup, 1300));
            PostMessageA(popup, WM_CLOSE, 0, 0);
            for (int waited = 0; waited < 5000 && IsWindow(popup); waited += 50) Sleep(50);
            EXPECT_EQ(vlm.WaitForWindow("Reminder", 2000, "#32770"), nullptr);  // once
        }
        EXPECT_EQ(test::ReadWholeFile(log).find("monitor-off"), std::string::npos);
        closeProgram(vlm, main);
    }
}

// The computer goes to sleep while the pre-task reminder of a running-once moment counts
// down: at the wake the reminder closes, nothing is performed and one box says it was missed.
TEST(NightShift, AReminderCountingThroughASleepClosesAndTheMomentIsMissed) {
    const std::string folder = test::NewScratchFolder("night-reminder");
    test::WriteWholeFile(folder + "vlm.ini", "[Settings]\r\nCheckBox=10000000011000000000000\r\n");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), runningOnceIn("CM", 6), {"VLM_DRY_RUN=" + log});
    HWND reminder = vlm.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(reminder, nullptr) << vlm.Describe();
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    sleepComputer(main, 7000);
    for (int waited = 0; waited < 5000 && IsWindow(reminder); waited += 50) Sleep(50);
    EXPECT_FALSE(IsWindow(reminder));
    HWND box = vlm.WaitForWindow("Velmora", 10000, "#32770");
    ASSERT_NE(box, nullptr) << vlm.Describe() << "\n" << test::ReadWholeFile(log);
    const std::string text = test::MessageBoxText(box);
    EXPECT_EQ(text.rfind("While the computer was asleep, these tasks were due and were not performed:\r\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("  Close monitor"), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(test::ReadWholeFile(log).find("monitor-off"), std::string::npos);
    closeProgram(vlm, main);
}

}  // namespace
}  // namespace vlm
