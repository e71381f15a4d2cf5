// Against a real server on 127.0.0.1:37, which timesync_test.sh starts before each run and
// names in VLM_TIME_SERVER: "time" (xinetd's RFC 868 service) or one that misbehaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "core/timesync/time_client.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_config_file.h"
#include "support/program_run.h"
#include "support/screenshot.h"
#include "ui/timesync/time_sync_dialog.h"

namespace vlm {
namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string textOf(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Seconds on one scale, for comparing times.
std::int64_t secondsOf(const SYSTEMTIME& t) {
    return LinearSeconds(LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, 0});
}

// The local time now, from the UTC clock and the zone the script chose.
std::int64_t expectedLocalNow() {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    return secondsOf(utc) + std::atoi(env("VLM_UTC_OFFSET_MINUTES").c_str()) * 60;
}

// The dialog with the local server and one other in its list, opened modeless.
struct LocalServerDialog {
    MemoryConfigFile config;
    FakeSystem system;
    TimeSyncDialog dialog{config, system, {"time.nist.gov", "127.0.0.1"}};
    HWND hwnd = dialog.CreateModeless(nullptr);

    void click(int id) {
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
    }
    // The server time box once it shows something.
    std::string result(DWORD timeoutMs) {
        HWND te = GetDlgItem(hwnd, kTsServerTimeId);
        for (DWORD waited = 0; waited < timeoutMs && textOf(te).empty(); waited += 50) test::Pump(50);
        return textOf(te);
    }
};

TEST(TimeServer, AtOnceSetsTheClockToTheServersLocalTime) {
    ASSERT_EQ(env("VLM_TIME_SERVER"), "time");
    SYSTEMTIME local, utc;
    GetLocalTime(&local);
    GetSystemTime(&utc);
    // The zone the script set is the one in effect.
    EXPECT_NEAR(secondsOf(local) - secondsOf(utc), std::atoi(env("VLM_UTC_OFFSET_MINUTES").c_str()) * 60, 1);

    // A folder of this run's own: the script runs this program more than once.
    test::ProgramRun run("time-at-once-" + std::to_string(GetTickCount64()), "TS",
                         test::RunOptions::WithIni("[Time synchronization]\r\nServer address=127.0.0.1\r\n"));
    const std::string log = run.WaitForLog("set-time");
    const auto at = log.rfind("set-time \"");
    ASSERT_NE(at, std::string::npos) << log;
    SYSTEMTIME set{};
    ASSERT_EQ(sscanf(log.c_str() + at, "set-time \"%hu-%hu-%hu %hu:%hu:%hu\"", &set.wYear, &set.wMonth, &set.wDay,
                     &set.wHour, &set.wMinute, &set.wSecond),
              6)
        << log;
    EXPECT_NEAR(secondsOf(set), expectedLocalNow(), 2) << log;
}

TEST(TimeServer, TheWindowShowsTheServersTimeAndOkStoresTheChosenServer) {
    ASSERT_EQ(env("VLM_TIME_SERVER"), "time");
    LocalServerDialog d;
    ASSERT_NE(d.hwnd, nullptr);
    SendMessageA(GetDlgItem(d.hwnd, kTsServerListId), CB_SETCURSEL, 1, 0);
    d.click(kTsGetTimeId);
    const std::string shown = d.result(5000);
    // The text of one of the seconds around now.
    bool matches = false;
    for (int delta = -2; delta <= 2; ++delta)
        matches = matches || shown == GeneralDateTimeText(FromLinearSeconds(expectedLocalNow() + delta));
    EXPECT_TRUE(matches) << shown << " / " << GeneralDateTimeText(FromLinearSeconds(expectedLocalNow()));
    EXPECT_TRUE(d.system.actions.empty()) << "getting the time leaves the clock";
    test::SaveWindowBitmap(d.hwnd, test::NewScratchFolder("screens") + "time-sync-server-time.bmp");
    d.click(IDOK);
    EXPECT_FALSE(IsWindow(d.hwnd));
    EXPECT_EQ(d.config.ReadConfigText("Time synchronization", "Server address", ""), "127.0.0.1");
    EXPECT_EQ(d.config.ReadConfigText("Time synchronization", "Server index", ""), "1");
}

TEST(TimeServer, AMisbehavingServerEndsTheRequestWithItsOwnErrorAndNoClockChange) {
    const std::map<std::string, std::string> errors = {
        {"none", "The time server refused the connection."}, {"close", "The server closed without sending the time."},
        {"short", "Short reply: 3 of the 4 bytes."},         {"zero", "cannot get server's time."},
        {"silent", "No answer within 10 seconds."},
    };
    const auto expected = errors.find(env("VLM_TIME_SERVER"));
    ASSERT_NE(expected, errors.end()) << env("VLM_TIME_SERVER");
    LocalServerDialog d;
    ASSERT_NE(d.hwnd, nullptr);
    SendMessageA(GetDlgItem(d.hwnd, kTsServerListId), CB_SETCURSEL, 1, 0);
    d.click(kTsSynchronizeId);
    EXPECT_EQ(d.result(kAnswerBoundMs + 5000), expected->second);
    EXPECT_TRUE(d.system.actions.empty()) << d.system.actions.front();
    if (expected->first == "short")
        test::SaveWindowBitmap(d.hwnd, test::NewScratchFolder("screens") + "time-sync-short-reply.bmp");
    d.click(IDCANCEL);
}

}  // namespace
}  // namespace vlm
