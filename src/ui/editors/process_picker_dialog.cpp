#include "ui/editors/process_picker_dialog.h"
#include "platform/win32/scoped.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/common/dpi.h"
#include "ui/editors/editor_ids.h"
#include "ui/editors/fit_list_width.h"

namespace vlm {

namespace {
const Text kButtons[] = {Text::ButtonRefresh, Text::ButtonAdd, Text::ButtonClose};
const int kButtonIds[] = {kPickerRefreshId, kPickerAddId, kPickerCloseId};
}  // namespace

ProcessPickerDialog::ProcessPickerDialog(System& system, ProcessPickerTarget target, AddHandler onAdd)
    : picker_(system, target), onAdd_(std::move(onAdd)) {}

ProcessPickerDialog::~ProcessPickerDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

void ProcessPickerDialog::OnCreate() {
    makeControl(WC_STATICA, picker_.ListLabel(), SS_LEFT, kPickerLabelId);
    makeControl(WC_LISTBOXA, "",
                LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                kPickerListId, WS_EX_CLIENTEDGE);
    if (picker_.ShowsWarning()) makeControl(WC_STATICA, ProcessPicker::Warning(), SS_LEFT, kPickerWarningId);
    for (int i = 0; i < 3; ++i)
        makeControl(WC_BUTTONA, LoadText(kButtons[i]),
                    (kButtonIds[i] == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, kButtonIds[i]);
    refresh();
}

std::optional<SIZE> ProcessPickerDialog::Layout() {
    const int margin = S(12), gap = S(6);
    const int listWidth = S(280);
    const SIZE label = textSize(picker_.ListLabel());
    int buttonWidth = S(88);
    for (Text caption : kButtons)
        buttonWidth = std::max(buttonWidth, static_cast<int>(textSize(LoadText(caption)).cx) + S(24));
    const int buttonHeight = std::max(S(25), static_cast<int>(label.cy) + S(10));

    // The warning, wrapped to the list's width; the full list reaches down to its last line.
    const int shortHeight = TwipsToPixels(3570, dpi());
    RECT warning{0, 0, listWidth, 0};
    {
        ScopedWindowDc dc(hwnd());
        ScopedSelect selected(dc.get(), font());
        DrawTextA(dc.get(), ProcessPicker::Warning().c_str(), -1, &warning, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    }
    const int fullHeight = shortHeight + gap + (warning.bottom - warning.top);

    const int listTop = margin + label.cy + S(4);
    place(item(kPickerLabelId), margin, margin, listWidth, label.cy);
    const int listHeight =
        picker_.ShortListHeightTwips() ? TwipsToPixels(*picker_.ShortListHeightTwips(), dpi()) : fullHeight;
    place(item(kPickerListId), margin, listTop, listWidth, listHeight);
    if (HWND w = item(kPickerWarningId))
        place(w, margin, listTop + listHeight + gap, listWidth, warning.bottom - warning.top);
    const int buttonsLeft = margin + listWidth + S(10);
    for (int i = 0; i < 3; ++i)
        place(item(kButtonIds[i]), buttonsLeft, listTop + i * (buttonHeight + gap), buttonWidth, buttonHeight);
    FitListWidth(item(kPickerListId));
    return SIZE{buttonsLeft + buttonWidth + margin, listTop + fullHeight + margin};
}

void ProcessPickerDialog::refresh() {
    HWND list = item(kPickerListId);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const auto& name : picker_.Refresh())
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    FitListWidth(list);
}

void ProcessPickerDialog::add() {
    HWND list = item(kPickerListId);
    const int count = static_cast<int>(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
    std::vector<int> selected(static_cast<size_t>(std::max(count, 0)));
    if (count > 0)
        SendMessageA(list, LB_GETSELITEMS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(selected.data()));
    const int focused = static_cast<int>(SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    std::vector<std::string> names = picker_.Picked(selected, focused);
    if (!names.empty() && onAdd_) onAdd_(names);
}

void ProcessPickerDialog::OnCommand(int id, int code, HWND control) {
    if (control && code != BN_CLICKED) return;
    switch (id) {
        case kPickerRefreshId: refresh(); break;
        case kPickerAddId: add(); break;
        case kPickerCloseId: Close(); break;
    }
}

std::optional<LRESULT> ProcessPickerDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The warning in red on the dialog's face.
    if (msg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lp) == item(kPickerWarningId)) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return std::nullopt;
}

}  // namespace vlm
