#include <gtest/gtest.h>

#include "support/program_run.h"
#include "ui/execution/reminder_ids.h"

namespace vlm {
namespace {

// "Remind before tasks for" on (the first of the 23 settings), the tray icon as by default,
// and the reminder's duration at list position `position`.
std::string remindBeforeTasks(int position) {
    char combo[16];
    std::snprintf(combo, sizeof combo, "%03d000000000", position);
    return std::string("[Settings]\r\nCheckBox=10000000011000000000000\r\nComboBox=") + combo + "\r\n";
}

std::string childText(HWND window, int id) {
    char text[512] = {};
    GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

TEST(PreTaskReminderRun, TheShutdownComesOnlyAfterTheReminderAnsweredOkByItself) {
    // Two seconds of countdown, then two seconds of reminder.
    test::ProgramRun run("remind-sd", "SD 0 0,0,2", test::RunOptions::WithIni(remindBeforeTasks(1)));
    HWND reminder = run.process.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(reminder, nullptr);
    EXPECT_NE(childText(reminder, TxLabelId(2)).find("Shutdown"), std::string::npos)
        << childText(reminder, TxLabelId(2));
    EXPECT_EQ(test::ReadWholeFile(run.log).find("shutdown"), std::string::npos);
    EXPECT_TRUE(test::Poll(
        [&] {
            const bool shutdownLogged = test::ReadWholeFile(run.log).find("shutdown") != std::string::npos;
            // The log is read first: a shutdown logged while the window is still there came too early.
            EXPECT_FALSE(shutdownLogged && IsWindow(reminder)) << "performed while the reminder was open";
            return !IsWindow(reminder);
        },
        10000));
    const std::string log = run.WaitForLog(" shutdown flags=13\r\n");
    EXPECT_NE(log.find(" shutdown flags=13\r\n"), std::string::npos) << log;
    EXPECT_TRUE(run.process.exited(10000));
}

TEST(PreTaskReminderRun, EscOnTheReminderPerformsNothingAndTheProgramGoesOn) {
    test::ProgramRun run("remind-esc", "SD 0 0,0,2", test::RunOptions::WithIni(remindBeforeTasks(58)));
    HWND reminder = run.process.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(reminder, nullptr);
    // The key as the dialog's focused button gets it.
    PostMessageA(GetDlgItem(reminder, IDOK), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(test::Poll([&] { return !IsWindow(reminder); }, 5000));
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    // Longer than the two-second countdown, in the program's own seconds: a task performed
    // after all, or a countdown started again, would be in the log by then.
    EXPECT_TRUE(test::WaitForProgramSeconds(main, 3)) << run.process.Describe();
    EXPECT_EQ(test::ReadWholeFile(run.log), "");
    EXPECT_FALSE(run.process.exited(0));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.process.exited(10000));
}

TEST(ReminderRun, AtOnceShowsThePopupWithTheStoredMessage) {
    test::ProgramRun run("remind-rd", "RD",
                         test::RunOptions::WithIni("[Reminder]\r\nTextBox1=Pick up the children||at four\r\n"));
    HWND popup = run.process.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(childText(popup, kPopupTextId), "Pick up the children\r\nat four");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr);
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(run.process.exited(10000));
}

}  // namespace
}  // namespace vlm
