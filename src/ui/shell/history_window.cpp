#include "ui/shell/history_window.h"

#include <commctrl.h>

#include <algorithm>

namespace vlm {

namespace {
// The columns and their widths at 96 DPI; the last one takes what is left.
constexpr Text kColumns[] = {Text::HistoryColumnMoment, Text::HistoryColumnSchedule, Text::HistoryColumnTask,
                             Text::HistoryColumnOutcome, Text::HistoryColumnDetail};
constexpr int kColumnWidths[] = {130, 150, 110, 160, 300};

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}
}  // namespace

HistoryWindow::~HistoryWindow() {
    if (hwnd()) DestroyWindow(hwnd());
}

void HistoryWindow::OnCreate() {
    // A dialog's frame is fixed: this one is resized to read long details.
    SetWindowLongPtrA(hwnd(), GWL_STYLE, GetWindowLongPtrA(hwnd(), GWL_STYLE) | WS_THICKFRAME | WS_MAXIMIZEBOX);
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // Owner data: the rows stay in rows_, however many the files hold.
    HWND list = makeControl(WC_LISTVIEWA, "",
                            LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | WS_TABSTOP | WS_BORDER, kList);
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP | LVS_EX_DOUBLEBUFFER);
    for (int i = 0; i < 5; ++i) {
        const std::string title = LoadText(kColumns[i]);
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.pszText = const_cast<char*>(title.c_str());
        c.cx = 100;
        ListView_InsertColumn(list, i, &c);
    }
    ListView_SetItemCountEx(list, static_cast<int>(rows_.size()), 0);
    if (!rows_.empty()) ListView_SetItemState(list, 0, LVIS_FOCUSED, LVIS_FOCUSED);
    makeControl(WC_BUTTONA, LoadText(Text::HistoryCopy), BS_PUSHBUTTON | WS_TABSTOP, kCopy);
    makeControl(WC_BUTTONA, LoadText(Text::HistoryClose), BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL);
}

SIZE HistoryWindow::buttonSize() const {
    const SIZE copy = textSize(LoadText(Text::HistoryCopy)), close = textSize(LoadText(Text::HistoryClose));
    return {std::max(S(80), static_cast<int>(std::max(copy.cx, close.cx)) + S(24)),
            std::max(S(25), static_cast<int>(std::max(copy.cy, close.cy)) + S(10))};
}

std::optional<SIZE> HistoryWindow::Layout() {
    HWND list = item(kList);
    if (columnsDpi_ != dpi()) {
        for (int i = 0; i < 5; ++i) ListView_SetColumnWidth(list, i, S(kColumnWidths[i]));
        columnsDpi_ = dpi();
    }
    if (!sized_) {
        // The first size shows every column; later the user's size is kept.
        sized_ = true;
        int width = 0;
        for (int w : kColumnWidths) width += w;
        const SIZE client{S(width + 16 + 24), S(360)};
        placeControls(client.cx, client.cy);
        return client;
    }
    RECT r;
    GetClientRect(hwnd(), &r);
    placeControls(r.right, r.bottom);
    return std::nullopt;
}

void HistoryWindow::placeControls(int width, int height) {
    const int margin = S(8);
    const SIZE button = buttonSize();
    const int buttonTop = height - margin - button.cy;
    place(kList, margin, margin, std::max(0, width - 2 * margin), std::max(0, buttonTop - 2 * margin));
    place(IDCANCEL, width - margin - button.cx, buttonTop, button.cx, button.cy);
    place(kCopy, width - 2 * margin - 2 * button.cx, buttonTop, button.cx, button.cy);
}

void HistoryWindow::OnCommand(int id, int, HWND) {
    if (id == IDCANCEL || id == IDOK) Close();
    if (id == kCopy) CopySelected();
}

std::optional<LRESULT> HistoryWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) placeControls(LOWORD(lp), HIWORD(lp));
            return std::nullopt;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lp);
            info->ptMinTrackSize = {S(360), S(200)};
            return 0;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lp);
            if (header->idFrom != static_cast<UINT_PTR>(kList)) return std::nullopt;
            if (header->code == LVN_GETDISPINFOA) {
                auto* info = reinterpret_cast<NMLVDISPINFOA*>(lp);
                const auto row = static_cast<size_t>(info->item.iItem);
                if ((info->item.mask & LVIF_TEXT) && row < rows_.size()) {
                    const HistoryRow& r = rows_[row];
                    const std::string* cells[] = {&r.moment, &r.schedule, &r.task, &r.outcome, &r.detail};
                    const int column = std::clamp(info->item.iSubItem, 0, 4);
                    // The list view copies the text before the next notification.
                    cell_ = *cells[column];
                    lstrcpynA(info->item.pszText, cell_.c_str(), info->item.cchTextMax);
                }
                return 0;
            }
            if (header->code == LVN_KEYDOWN) {
                const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lp);
                if (key->wVKey == 'C' && GetKeyState(VK_CONTROL) < 0) CopySelected();
                return 0;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::string HistoryWindow::SelectedText() const {
    std::vector<HistoryRow> selected;
    HWND list = item(kList);
    for (int i = ListView_GetNextItem(list, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(list, i, LVNI_SELECTED))
        if (static_cast<size_t>(i) < rows_.size()) selected.push_back(rows_[static_cast<size_t>(i)]);
    return HistoryRowsText(selected);
}

bool HistoryWindow::CopySelected() {
    const std::wstring text = wide(SelectedText());
    if (text.empty() || !OpenClipboard(hwnd())) return false;
    EmptyClipboard();
    bool put = false;
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        if (void* p = GlobalLock(block)) {
            memcpy(p, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
            GlobalUnlock(block);
            put = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        }
        if (!put) GlobalFree(block);  // owned by the clipboard once it is set
    }
    CloseClipboard();
    return put;
}

}  // namespace vlm
