#include "ui/timesync/time_sync_dialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "core/timesync/time_servers.h"
#include "platform/fakes/fake_system.h"
#include "platform/fakes/memory_config_file.h"
#include "support/caption_fit.h"
#include "support/scratch.h"
#include "support/screenshot.h"

namespace vlm {
namespace {

std::string textOf(HWND hwnd) {
    char text[512] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

struct TimeSyncFixture {
    MemoryConfigFile config;
    FakeSystem system;
    std::unique_ptr<TimeSyncDialog> dialog;
    HWND hwnd = nullptr;

    void open(std::vector<std::string> servers = TimeServers()) {
        dialog = std::make_unique<TimeSyncDialog>(config, system, std::move(servers));
        hwnd = dialog->CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::Pump();
    }
    HWND co() const { return GetDlgItem(hwnd, kTsServerListId); }
    int position() const { return static_cast<int>(SendMessageA(co(), CB_GETCURSEL, 0, 0)); }
    void choose(int position) { SendMessageA(co(), CB_SETCURSEL, static_cast<WPARAM>(position), 0); }
    void click(int id) {
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
    }
    std::string stored(const char* key) { return config.ReadConfigText("Time synchronization", key, "<missing>"); }
};

TEST(TimeSyncDialog, OpensOnTheStoredServerAndOnlyOkAndApplyStoreTheChoice) {
    TimeSyncFixture f;
    f.open();
    EXPECT_EQ(textOf(f.hwnd), "Time synchronization");
    ASSERT_EQ(SendMessageA(f.co(), CB_GETCOUNT, 0, 0), 8);
    EXPECT_EQ(f.position(), 0) << "first opening: the first server";
    EXPECT_FALSE(textOf(GetDlgItem(f.hwnd, kTsLocalTimeId)).empty()) << "the local time at once";
    f.choose(5);
    f.click(IDCANCEL);
    EXPECT_FALSE(IsWindow(f.hwnd));
    EXPECT_EQ(f.stored("Server address"), "<missing>");
    EXPECT_EQ(f.stored("Server index"), "<missing>");

    f.open();
    f.choose(5);
    f.click(kTsApplyId);
    EXPECT_TRUE(IsWindow(f.hwnd));
    EXPECT_EQ(f.stored("Server address"), TimeServers()[5]);
    EXPECT_EQ(f.stored("Server index"), "5");
    f.choose(2);
    f.click(IDOK);
    EXPECT_FALSE(IsWindow(f.hwnd));
    EXPECT_EQ(f.stored("Server address"), TimeServers()[2]);

    f.open();
    EXPECT_EQ(f.position(), 2);
    f.click(IDCANCEL);
}

TEST(TimeSyncDialog, AServerNameThatDoesNotResolveShowsItsErrorAndLeavesTheClock) {
    TimeSyncFixture f;
    f.open({"no-such-host.invalid"});
    f.click(kTsSynchronizeId);
    EXPECT_EQ(textOf(GetDlgItem(f.hwnd, kTsServerTimeId)), "IP error.");
    EXPECT_TRUE(f.system.actions.empty());
    f.click(IDCANCEL);
}

TEST(TimeSyncDialog, EveryCaptionShowsWholeAt100150And200Percent) {
    for (UINT dpi : {96u, 144u, 192u}) {
        SCOPED_TRACE(dpi);
        TimeSyncFixture f;
        f.open();
        SetWindowTextA(GetDlgItem(f.hwnd, kTsServerTimeId), "The server closed without sending the time.");
        test::ChangeDpi(f.hwnd, dpi);
        for (const auto& line : test::CutCaptions(f.hwnd, dpi)) ADD_FAILURE() << line;
        test::SaveWindowBitmap(
            f.hwnd, test::NewScratchFolder("screens") + "time-sync-" + std::to_string(dpi * 100 / 96) + ".bmp");
        f.click(IDCANCEL);
    }
}

}  // namespace
}  // namespace vlm
