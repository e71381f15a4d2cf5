#include "ui/shell/history_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "support/caption_fit.h"
#include "support/dialog_script.h"
#include "support/scratch.h"
#include "support/screenshot.h"

namespace vlm {
namespace {

// A history of two files with a line that is no record among them.
std::vector<HistoryRow> rows() {
    const std::vector<HistoryEntry> older = ParseHistory("2026-12-17 22:00:00\tcountdown\tCM\tperformed\t\r\n");
    const std::vector<HistoryEntry> newer = ParseHistory(
        "2026-12-18 01:00:00\tonce\tSD\tmissed\t\r\n"
        "scribbled by hand\r\n"
        "2026-12-18 03:00:00\tat-once\tO\trefused\tThe list of files to open is empty.\r\n"
        "2026-12-18 04:00:00\tweekdays\tCM\tdry-run\t\tL\tfailed\tAccess is denied.\\r\\nAgain.\r\n");
    return HistoryRows(older, newer);
}

std::string cell(HWND list, int row, int column) {
    char text[256] = {};
    ListView_GetItemText(list, row, column, text, sizeof text);
    return text;
}

std::string clipboardText() {
    if (!OpenClipboard(nullptr)) return "<no clipboard>";
    std::string out = "<empty>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        const auto* w = static_cast<const wchar_t*>(GlobalLock(h));
        const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
        out.assign(static_cast<size_t>(n > 0 ? n - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, w, -1, out.data(), n, nullptr, nullptr);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return out;
}

TEST(HistoryWindow, ListsTheRecordsNewestFirstAndCopiesTheSelectedRows) {
    HistoryWindow window(rows());
    HWND hwnd = window.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    test::PumpDialog(hwnd);
    EXPECT_EQ(WindowText(hwnd), "History");
    HWND list = GetDlgItem(hwnd, HistoryWindow::kList);
    ASSERT_EQ(ListView_GetItemCount(list), 6);
    EXPECT_EQ(cell(list, 0, 0), "2026-12-18 04:00:00");
    EXPECT_EQ(cell(list, 0, 2), TaskName(TaskKind::CloseMonitor));
    EXPECT_EQ(cell(list, 0, 3), "Performed in a dry run");
    EXPECT_EQ(cell(list, 1, 3), "Failed");
    EXPECT_EQ(cell(list, 1, 4), "Access is denied.  Again.");
    EXPECT_EQ(cell(list, 2, 3), "Refused by a check");
    EXPECT_EQ(cell(list, 3, 3), "Unreadable line");
    EXPECT_EQ(cell(list, 3, 4), "scribbled by hand");
    EXPECT_EQ(cell(list, 5, 0), "2026-12-17 22:00:00");  // the older file last

    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
    ListView_SetItemState(list, 2, LVIS_SELECTED, LVIS_SELECTED);
    SendMessageA(GetDlgItem(hwnd, HistoryWindow::kCopy), BM_CLICK, 0, 0);
    EXPECT_EQ(clipboardText(),
              "2026-12-18 04:00:00\tMulti-Running(general)\t" + TaskName(TaskKind::Lock) +
                  "\tFailed\tAccess is denied.  Again.\r\n"
                  "2026-12-18 03:00:00\tAt once\t" +
                  TaskName(TaskKind::OpenFile) + "\tRefused by a check\tThe list of files to open is empty.\r\n");
}

TEST(HistoryWindow, TheListFillsTheWindowAsItIsResizedAndEscCloses) {
    HistoryWindow window(rows());
    HWND hwnd = window.CreateModeless(nullptr);
    ASSERT_NE(hwnd, nullptr);
    test::PumpDialog(hwnd);
    EXPECT_NE(GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_THICKFRAME, 0);
    HWND list = GetDlgItem(hwnd, HistoryWindow::kList);
    for (SIZE size : {SIZE{900, 600}, SIZE{500, 300}}) {
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        test::PumpDialog(hwnd);
        RECT client, l, copy;
        GetClientRect(hwnd, &client);
        GetWindowRect(list, &l);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&l), 2);
        GetWindowRect(GetDlgItem(hwnd, IDCANCEL), &copy);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&copy), 2);
        EXPECT_EQ(l.left, client.right - l.right) << size.cx;  // the same margin either side
        EXPECT_LE(client.right - l.right, 12) << size.cx;
        EXPECT_LT(l.bottom, copy.top) << size.cy;
        EXPECT_LE(copy.top - l.bottom, 20) << size.cy;
        EXPECT_EQ(copy.right, l.right) << size.cx;
        EXPECT_LE(client.bottom - copy.bottom, 12) << size.cy;
    }
    // Esc: the dialog manager's Cancel.
    SetFocus(list);
    PostMessageA(list, WM_KEYDOWN, VK_ESCAPE, 0);
    test::PumpDialog(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(HistoryWindow, EveryCaptionShowsWholeAt100And150Percent) {
    for (UINT dpi : {96u, 144u}) {
        SCOPED_TRACE(dpi);
        HistoryWindow window(rows());
        HWND hwnd = window.CreateModeless(nullptr);
        ASSERT_NE(hwnd, nullptr);
        test::PumpDialog(hwnd);
        test::ChangeDpi(hwnd, dpi);
        test::PumpDialog(hwnd);
        for (const auto& line : test::CutCaptions(hwnd, dpi)) ADD_FAILURE() << line;
        test::SaveWindowBitmap(hwnd, test::NewScratchFolder("screens") + "history-" +
                                         std::to_string(dpi * 100 / 96) + ".bmp");
    }
}

}  // namespace
}  // namespace vlm
