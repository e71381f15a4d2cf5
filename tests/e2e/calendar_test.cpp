// The weekday grid and the advanced list, started from the command line in a dry run: what
// the log shows, second by second.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/program_run.h"

namespace vlm {
namespace {

using test::ProgramRun;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// A local time plus some seconds.
SYSTEMTIME addSeconds(const SYSTEMTIME& from, int seconds) {
    FILETIME ft;
    SystemTimeToFileTime(&from, &ft);
    ULARGE_INTEGER t{{ft.dwLowDateTime, ft.dwHighDateTime}};
    t.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
    ft = {t.LowPart, t.HighPart};
    SYSTEMTIME later;
    FileTimeToSystemTime(&ft, &later);
    return later;
}

// Local time now plus some seconds.
SYSTEMTIME localIn(int seconds) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return addSeconds(now, seconds);
}

// The task code of exactly that second, and the log's time stamp of it.
std::string codeOf(const SYSTEMTIME& t, int task) {
    char code[17];
    std::snprintf(code, sizeof code, "%04d%02d%02d%02d%02d%02d%02d", t.wYear, t.wMonth, t.wDay, t.wHour + 1,
                  t.wMinute + 1, t.wSecond + 1, task);
    return code;
}
std::string stampOf(const SYSTEMTIME& t) {
    char stamp[20];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return stamp;
}
// The moment the advanced entries name: far enough ahead for a slow start of the program on a
// busy machine, since an entry already past when Start checks the list refuses the start.
constexpr int kLeadSeconds = 15;

// A checked mta.txt line without settings.
std::string entryLine(const std::string& code) { return "100000entry     task code:" + code + "\r\n"; }

TEST(Calendar, TheWeekdayGridSwitchesTheMonitorOffAtSecondZeroOfEveryMinute) {
    // Started well clear of a minute's end: a program that is still starting up (seconds on a
    // busy machine) cannot handle its timer, and would perform its first minute late.
    for (SYSTEMTIME now = localIn(0); now.wSecond >= 40; now = localIn(0)) Sleep(200);
    const std::string started = stampOf(localIn(0));
    ProgramRun run("grid-every-minute", "CM 3 0,24,60");
    HWND main = run.MainWindow();
    ASSERT_NE(main, nullptr) << run.process.Describe();
    const std::string shown = stampOf(localIn(0));
    // Two minutes of the schedule: a line at the start of each.
    std::vector<std::string> lines;
    for (DWORD waited = 0; waited < 150000 && lines.size() < 2; waited += 500) {
        Sleep(500);
        lines = linesOf(test::ReadWholeFile(run.log));
    }
    ASSERT_EQ(lines.size(), 2u) << test::ReadWholeFile(run.log);
    for (const std::string& line : lines)
        EXPECT_EQ(line.substr(16), ":00 monitor-off") << line << " (started " << started << ", shown " << shown << ")";
    const int first = std::stoi(lines[0].substr(14, 2)), second = std::stoi(lines[1].substr(14, 2));
    EXPECT_EQ((first + 1) % 60, second) << lines[0] << " / " << lines[1];
    EXPECT_EQ(run.Ini("Multi-Running(general)", "CheckBox"),
              "1" + std::string(31, '0') + "1" + std::string(60, '0') + "1");
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND question = run.MessageBox(10000);  // the timer is running
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(run.process.exited(10000));
    EXPECT_EQ(linesOf(test::ReadWholeFile(run.log)).size(), 2u);
}

TEST(Calendar, TwoEntriesOfOneSecondArePerformedOnceEachTheShutdownLast) {
    const SYSTEMTIME at = localIn(kLeadSeconds);
    test::RunOptions options;
    options.files = {{"mta.txt", entryLine(codeOf(at, 0)) + entryLine(codeOf(at, 9))}};
    ProgramRun run("advanced-one-second", "CM 4", options);
    ASSERT_NE(run.MainWindow(), nullptr);
    ASSERT_TRUE(run.process.exited((kLeadSeconds + 30) * 1000));  // the shutdown closes the program first
    const std::vector<std::string> lines = linesOf(test::ReadWholeFile(run.log));
    ASSERT_EQ(lines.size(), 2u) << test::ReadWholeFile(run.log);
    EXPECT_EQ(lines[0], stampOf(at) + " monitor-off");
    // Performed one after the other in that second's firing: on a busy machine the first may
    // take the clock past the second's end before the shutdown is logged.
    EXPECT_TRUE(lines[1] == stampOf(at) + " shutdown flags=13" ||
                lines[1] == stampOf(addSeconds(at, 1)) + " shutdown flags=13")
        << lines[1] << " (due " << stampOf(at) << ")";
}

TEST(Calendar, AnAdvancedListWhoseLastMomentHasFiredStopsAndTheProgramExits) {
    const SYSTEMTIME at = localIn(kLeadSeconds);
    test::RunOptions options = test::RunOptions::WithIni("[Settings]\r\nCheckBox=00000001011000000000000\r\n");
    options.files = {{"mta.txt", entryLine(codeOf(at, 9))}};
    ProgramRun run("advanced-last-moment", "CM 4", options);
    ASSERT_NE(run.MainWindow(), nullptr);
    ASSERT_TRUE(run.process.exited((kLeadSeconds + 30) * 1000));  // "Shutdown Velmora after task"
    EXPECT_EQ(linesOf(test::ReadWholeFile(run.log)), std::vector<std::string>{stampOf(at) + " monitor-off"});
}

}  // namespace
}  // namespace vlm
