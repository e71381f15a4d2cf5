// The history end to end, with the dry run: a countdown cancelled at its warning, an "At
// once" performed and one refused by its check, then the history window from the tray menu
// lists them, newest first, and Copy puts them on the clipboard.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/scratch.h"
#include "support/wait.h"

namespace vlm {
namespace {

constexpr int kMenuAtOnce = 2100, kCloseMonitor = 9, kOpenFile = 8, kMenuHistory = 2009;

// A list view of another process: its rows' texts through memory of that process.
std::string remoteCell(HANDLE process, HWND list, int row, int column) {
    constexpr SIZE_T kText = 1024;
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + kText, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!remote) return "<no memory>";
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = remote + sizeof(LVITEMA);
    item.cchTextMax = kText;
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
    char text[kText] = {};
    ReadProcessMemory(process, remote + sizeof(LVITEMA), text, kText - 1, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

void selectAll(HANDLE process, HWND list) {
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMA), MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(remote, nullptr);
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED;
    item.state = LVIS_SELECTED;
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(remote));
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
}

std::string clipboardText() {
    if (!OpenClipboard(nullptr)) return "<no clipboard>";
    std::string out;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        out = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

TEST(History, TheWindowListsWhatARunDid) {
    const std::string folder = test::NewScratchFolder("history");
    // The pre-task reminder on, also for "At once".
    test::WriteWholeFile(folder + "vlm.ini", "[Settings]\r\nCheckBox=10000000011000000000000\r\n");
    const std::string log = folder + "dry.log";
    test::Process vlm(test::InstallProgram(folder), "CM 0 0,0,2", {"VLM_DRY_RUN=" + log});

    // The countdown's warning, cancelled.
    HWND reminder = vlm.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(reminder, nullptr) << vlm.Describe();
    PostMessageA(reminder, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(test::Poll([&] { return !IsWindow(reminder); }));
    HWND main = vlm.WaitForWindow("Velmora");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(test::Poll([&] { return test::ReadWholeFile(folder + "history.log").find("cancelled") != std::string::npos; }))
        << test::ReadWholeFile(folder + "history.log");

    // "At once" Close monitor, its warning answered OK: performed in the dry run.
    PostMessageA(main, WM_COMMAND, kMenuAtOnce + kCloseMonitor, 0);
    reminder = vlm.WaitForWindow("Reminder", 20000, "#32770");
    ASSERT_NE(reminder, nullptr);
    PostMessageA(reminder, WM_COMMAND, IDOK, 0);
    test::WaitForFileText(log, " monitor-off\r\n", 10000);
    ASSERT_TRUE(test::Poll([&] { return test::ReadWholeFile(folder + "history.log").find("dry-run") != std::string::npos; }));

    // "At once" Open file with no files to open: the check's question, answered No.
    PostMessageA(main, WM_COMMAND, kMenuAtOnce + kOpenFile, 0);
    HWND question = vlm.WaitForWindow("Velmora", 20000, "#32770");
    ASSERT_NE(question, nullptr);
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(test::Poll([&] { return test::ReadWholeFile(folder + "history.log").find("refused") != std::string::npos; }));

    // The tray menu's "History...".
    PostMessageA(main, WM_COMMAND, kMenuHistory, 0);
    HWND history = vlm.WaitForWindow("History", 20000, "#32770");
    ASSERT_NE(history, nullptr);
    HWND list = GetDlgItem(history, 100);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, vlm.pid());
    ASSERT_NE(process, nullptr);
    const struct {
        const char *schedule, *task, *outcome;
    } expected[] = {{"At once", "Open file", "Refused by a check"},
                    {"At once", "Close monitor", "Performed in a dry run"},
                    {"Countdown", "Close monitor", "Cancelled at the warning"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(remoteCell(process, list, row, 1), expected[row].schedule) << row;
        EXPECT_EQ(remoteCell(process, list, row, 2), expected[row].task) << row;
        EXPECT_EQ(remoteCell(process, list, row, 3), expected[row].outcome) << row;
    }
    EXPECT_EQ(remoteCell(process, list, 0, 4), "The list of files to open is empty.");
    EXPECT_EQ(remoteCell(process, list, 0, 0).size(), 19u);  // YYYY-MM-DD hh:mm:ss

    selectAll(process, list);
    CloseHandle(process);
    SendMessageA(GetDlgItem(history, 101), BM_CLICK, 0, 0);
    const std::string copied = clipboardText();
    EXPECT_NE(copied.find("\tAt once\tOpen file\tRefused by a check\tThe list of files to open is empty.\r\n"),
              std::string::npos)
        << copied;
    EXPECT_NE(copied.find("\tCountdown\tClose monitor\tCancelled at the warning\t\r\n"), std::string::npos) << copied;

    PostMessageA(history, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(test::Poll([&] { return !IsWindow(history); }));
    PostMessageA(main, WM_CLOSE, 0, 0);
    for (int waited = 0; waited < 10000 && !vlm.exited(0); waited += 100) {
        if (HWND ask = vlm.WaitForWindow("Velmora", 0, "#32770")) PostMessageA(ask, WM_COMMAND, IDOK, 0);
        Sleep(100);
    }
    EXPECT_TRUE(vlm.exited(0));
}

}  // namespace
}  // namespace vlm
