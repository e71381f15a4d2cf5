#include "ui/lists/list_editor_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <vector>

#include "base/errors.h"
#include "ui/editors/fit_list_width.h"
#include "ui/editors/process_picker_dialog.h"
#include "ui/lists/list_editor_ids.h"

namespace vlm {

namespace {

constexpr UINT_PTR kTimerTi = 1;

// The rows of buttons below the list, in reading order; the last row sits at the right.
constexpr int kRowOne[] = {3, 4, 5, 6};
constexpr int kRowTwo[] = {7, 8, 9, 10, 11};
constexpr int kBottomRow[] = {0, 2, 1};
// FrmGbcx's capture, Help and Add process.
constexpr int kToolButtons[] = {12, 13, 14};

}  // namespace

ListEditorDialog::ListEditorDialog(ListServices& lists, const AppSettings& settings, System& system, ListKind kind)
    : system_(system), model_(lists, settings, system, kind) {}

ListEditorDialog::~ListEditorDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

HWND ListEditorDialog::list() const { return item(kListBoxId); }

void ListEditorDialog::OnCreate() {
    model_.Load();
    const ListEditorForm& form = model_.Form();
    // Labels are made just before the control they name, so that their access keys reach it.
    makeControl(WC_STATICA, form.label, SS_LEFT, kListLabelId);
    HWND ls = makeControl(
        WC_LISTBOXA, "",
        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
        kListBoxId, WS_EX_CLIENTEDGE);
    subclass(ls);
    if (form.acceptsDrops) DragAcceptFiles(ls, TRUE);
    if (form.programTools) {
        makeControl(WC_STATICA, LoadText(Text::ProgramNameLabel), SS_LEFT, kListNameLabelId);
        makeControl(WC_EDITA, "", ES_AUTOHSCROLL | WS_TABSTOP, kListNameBoxId, WS_EX_CLIENTEDGE);
        makeControl(WC_BUTTONA, model_.CaptureCaption(), BS_PUSHBUTTON | WS_TABSTOP, ListButtonId(12));
        makeControl(WC_BUTTONA, LoadText(Text::ButtonHelpDialog), BS_PUSHBUTTON | WS_TABSTOP, ListButtonId(13));
        makeControl(WC_BUTTONA, LoadText(Text::ListAddProcess), BS_PUSHBUTTON | WS_TABSTOP, ListButtonId(14));
    }
    if (form.pictureInterval) {
        makeControl(WC_STATICA, LoadText(Text::ChangePictureAfter), SS_LEFT, kListIntervalLabelId);
        makeControl(WC_STATICA, LoadText(Text::UnitSecondsAccess), SS_LEFT, kListIntervalUnitId);
        HWND interval = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kListIntervalId);
        for (int i = 1; i <= kPictureIntervalEntries; ++i)
            SendMessageA(interval, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
        SendMessageA(interval, CB_SETCURSEL, static_cast<WPARAM>(model_.PictureInterval()), 0);
    }
    for (int n : kRowOne) makeControl(WC_BUTTONA, form.buttons[n], BS_PUSHBUTTON | WS_TABSTOP, ListButtonId(n));
    for (int n : kRowTwo) makeControl(WC_BUTTONA, form.buttons[n], BS_PUSHBUTTON | WS_TABSTOP, ListButtonId(n));
    for (int n : kBottomRow)
        makeControl(WC_BUTTONA, form.buttons[n], (n == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                    ListButtonId(n));
    tips_.Create(hwnd(), true);
    for (int n = 0; n < kListButtonCount; ++n) tips_.Add(item(ListButtonId(n)), form.tips[n]);
    tips_.Add(ls, "");
    showList();
}

int ListEditorDialog::checkBoxSize() const { return std::max(S(13), static_cast<int>(textSize("").cy) - S(2)); }

std::optional<SIZE> ListEditorDialog::Layout() {
    const ListEditorForm& form = model_.Form();
    const int margin = S(10), gap = S(6), rowGap = S(8);
    const int textHeight = textSize("").cy;
    const int buttonHeight = std::max(S(25), textHeight + S(10));
    SendMessageA(list(), LB_SETITEMHEIGHT, 0, checkBoxSize() + S(4));

    auto buttonWidth = [&](const std::string& caption) {
        return std::max(S(80), static_cast<int>(textSize(caption).cx) + S(20));
    };
    // One width for the buttons of the two rows under the list.
    int rowButton = 0;
    for (int n : kRowOne) rowButton = std::max(rowButton, buttonWidth(form.buttons[n]));
    for (int n : kRowTwo) rowButton = std::max(rowButton, buttonWidth(form.buttons[n]));
    int bottomButton = 0;
    for (int n : kBottomRow) bottomButton = std::max(bottomButton, buttonWidth(form.buttons[n]));
    int toolWidths[3] = {};
    int toolsRow = 0;
    if (form.programTools) {
        toolWidths[0] =
            std::max(buttonWidth(LoadText(Text::StartCaptureCaption)), buttonWidth(LoadText(Text::StopCaptureCaption)));
        toolWidths[1] = buttonWidth(LoadText(Text::ButtonHelpDialog));
        toolWidths[2] = buttonWidth(LoadText(Text::ListAddProcess));
        toolsRow = toolWidths[0] + toolWidths[1] + toolWidths[2] + 2 * gap;
    }
    const int width = std::max({S(420), 5 * rowButton + 4 * gap, toolsRow, static_cast<int>(textSize(form.label).cx),
                                static_cast<int>(textSize(LoadText(Text::ProgramNameLabel)).cx)});

    int y = margin;
    place(kListLabelId, margin, y, width, textHeight);
    y += textHeight + S(4);
    const int listHeight = S(200);
    place(kListBoxId, margin, y, width, listHeight);
    y += listHeight + rowGap;
    if (form.programTools) {
        place(kListNameLabelId, margin, y, width, textHeight);
        y += textHeight + S(4);
        place(kListNameBoxId, margin, y, width, textHeight + S(8));
        y += textHeight + S(8) + rowGap;
        int x = margin;
        for (int k = 0; k < 3; ++k) {
            place(ListButtonId(kToolButtons[k]), x, y, toolWidths[k], buttonHeight);
            x += toolWidths[k] + gap;
        }
        y += buttonHeight + rowGap;
    }
    if (form.pictureInterval) {
        // "Change picture after" [interval] "&seconds", on one line.
        HWND interval = item(kListIntervalId);
        const int comboWidth = static_cast<int>(textSize("60").cx) + S(36);
        place(interval, 0, 0, comboWidth, S(200));
        RECT r;
        GetWindowRect(interval, &r);
        const int comboHeight = r.bottom - r.top;
        const int before = static_cast<int>(textSize(LoadText(Text::ChangePictureAfter)).cx) + S(2);
        const int after = static_cast<int>(textSize(LoadText(Text::UnitSecondsAccess)).cx) + S(2);
        const int labelTop = y + (comboHeight - textHeight) / 2;
        place(kListIntervalLabelId, margin, labelTop, before, textHeight);
        place(interval, margin + before + gap, y, comboWidth, S(200));
        place(kListIntervalUnitId, margin + before + gap + comboWidth + S(4), labelTop, after, textHeight);
        y += comboHeight + rowGap;
    }
    const int rowGapX = (width - 5 * rowButton) / 4;
    for (size_t k = 0; k < std::size(kRowOne); ++k)
        place(ListButtonId(kRowOne[k]), margin + static_cast<int>(k) * (rowButton + rowGapX), y, rowButton,
              buttonHeight);
    y += buttonHeight + gap;
    for (size_t k = 0; k < std::size(kRowTwo); ++k)
        place(ListButtonId(kRowTwo[k]), margin + static_cast<int>(k) * (rowButton + rowGapX), y, rowButton,
              buttonHeight);
    y += buttonHeight + rowGap + S(4);
    int x = margin + width - (3 * bottomButton + 2 * gap);
    for (int n : kBottomRow) {
        place(ListButtonId(n), x, y, bottomButton, buttonHeight);
        x += bottomButton + gap;
    }
    FitListWidth(list());
    return SIZE{margin + width + margin, y + buttonHeight + margin};
}

void ListEditorDialog::showList() {
    HWND ls = list();
    const auto selected = static_cast<int>(SendMessageA(ls, LB_GETCURSEL, 0, 0));
    const auto top = static_cast<int>(SendMessageA(ls, LB_GETTOPINDEX, 0, 0));
    SendMessageA(ls, WM_SETREDRAW, FALSE, 0);
    SendMessageA(ls, LB_RESETCONTENT, 0, 0);
    for (const auto& entry : model_.List().items) {
        const auto index = SendMessageA(ls, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
        SendMessageA(ls, LB_SETITEMDATA, static_cast<WPARAM>(index), entry.checked ? 1 : 0);
    }
    const int count = static_cast<int>(model_.List().size());
    if (selected >= 0 && selected < count) SendMessageA(ls, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    if (top > 0 && top < count) SendMessageA(ls, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    SendMessageA(ls, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ls, nullptr, TRUE);
    FitListWidth(ls);
}

std::optional<size_t> ListEditorDialog::focusedItem() const {
    const auto index = SendMessageA(list(), LB_GETCURSEL, 0, 0);
    if (index < 0) return std::nullopt;
    return static_cast<size_t>(index);
}

void ListEditorDialog::toggle(int index) {
    if (index < 0 || static_cast<size_t>(index) >= model_.List().size()) return;
    const bool checked = !model_.List().items[static_cast<size_t>(index)].checked;
    model_.SetChecked(static_cast<size_t>(index), checked);
    SendMessageA(list(), LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    RECT r;
    if (SendMessageA(list(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(list(), &r, FALSE);
}

void ListEditorDialog::drawItem(const DRAWITEMSTRUCT& d) {
    if (d.itemID == static_cast<UINT>(-1)) return;
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int box = checkBoxSize();
    const int top = d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - box) / 2;
    RECT glyph{d.rcItem.left + S(2), top, d.rcItem.left + S(2) + box, top + box};
    DrawFrameControl(d.hDC, &glyph, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (d.itemData ? DFCS_CHECKED : 0));
    const auto length = SendMessageA(d.hwndItem, LB_GETTEXTLEN, d.itemID, 0);
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    if (length > 0) SendMessageA(d.hwndItem, LB_GETTEXT, d.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
    RECT textRect = d.rcItem;
    textRect.left = glyph.right + S(4);
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextA(d.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
}

void ListEditorDialog::onButton(int n) {
    const auto owner = reinterpret_cast<WindowHandle>(hwnd());
    const bool names = model_.Form().programTools;
    HWND te = item(kListNameBoxId);
    auto nameCommand = [&](bool add) {
        SetFocus(te);
        std::string name = WindowText(te);
        const bool changed = add ? model_.AddName(name) : model_.ReplaceName(name, focusedItem());
        SetWindowTextA(te, name.c_str());
        return changed;
    };
    bool changed = true;
    switch (static_cast<ListButton>(n)) {
        case ListButton::Ok:
            model_.Store();
            Close();
            return;
        case ListButton::Apply: model_.Store(); return;
        case ListButton::Cancel: Close(); return;
        case ListButton::Add: changed = names ? nameCommand(true) : model_.Add(owner); break;
        case ListButton::Replace: changed = names ? nameCommand(false) : model_.Replace(owner, focusedItem()); break;
        case ListButton::DeleteUnchecked: model_.DeleteUnchecked(); break;
        case ListButton::DeleteChecked: model_.DeleteChecked(); break;
        case ListButton::Clear: model_.Clear(); break;
        case ListButton::Export:
            model_.Export(owner);
            changed = false;
            break;
        case ListButton::Import: model_.Import(owner); break;
        case ListButton::SelectAll: model_.SetAllChecked(true); break;
        case ListButton::UnselectAll: model_.SetAllChecked(false); break;
    }
    if (changed) showList();
}

void ListEditorDialog::toggleCapture() {
    model_.ToggleCapture();
    if (model_.Capturing())
        SetTimer(hwnd(), kTimerTi, kListCaptureIntervalMs, nullptr);
    else
        KillTimer(hwnd(), kTimerTi);
    SetWindowTextA(item(ListButtonId(12)), model_.CaptureCaption().c_str());
}

void ListEditorDialog::addProcess() {
    ProcessPickerDialog picker(system_, ProcessPickerTarget::CloseProgramList,
                               [&](const std::vector<std::string>& names) {
                                   model_.ProcessesPicked(names);
                                   showList();
                               });
    picker.ShowModal(hwnd());
}

void ListEditorDialog::onDrop(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileA(drop, i, nullptr, 0);
        std::string path(length + 1, '\0');
        DragQueryFileA(drop, i, path.data(), length + 1);
        path.resize(length);
        paths.push_back(path);
    }
    DragFinish(drop);
    if (model_.Drop(paths)) showList();
}

void ListEditorDialog::onMouseMove(int x, int y) {
    // The full text of the item under the pointer, however narrow the list.
    const std::string text = ItemAtPoint(list(), x, y);
    if (text == itemTip_) return;
    itemTip_ = text;
    tips_.SetText(list(), text);
}

void ListEditorDialog::OnCommand(int id, int code, HWND control) {
    if (id == kListIntervalId) {
        if (code == CBN_SELCHANGE)
            model_.SetPictureInterval(static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
        return;
    }
    if (id == kListBoxId || id == kListNameBoxId) return;
    if (control && code != BN_CLICKED) return;
    for (int n = 0; n < kListButtonCount; ++n)
        if (id == ListButtonId(n)) return onButton(n);
    if (id == ListButtonId(12)) toggleCapture();
    if (id == ListButtonId(13)) model_.Help();
    if (id == ListButtonId(14)) addProcess();
}

void ListEditorDialog::OnTimer(UINT_PTR id) {
    if (id != kTimerTi) return;
    HWND te = item(kListNameBoxId);
    std::string name = WindowText(te);
    // A modal window of the editor's own (the picker, a message box) disables it.
    if (model_.CaptureTick(reinterpret_cast<WindowHandle>(hwnd()), !IsWindowEnabled(hwnd()), name))
        SetWindowTextA(te, name.c_str());
}

void ListEditorDialog::OnDestroy() {
    KillTimer(hwnd(), kTimerTi);
    tips_.Destroy();
}

std::optional<LRESULT> ListEditorDialog::OnMessage(UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->CtlID == kListBoxId) {
        drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    }
    if (msg == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlID == kListBoxId) {
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = static_cast<UINT>(checkBoxSize() + S(4));
        return TRUE;
    }
    return std::nullopt;
}

// The list, the one subclassed control.
std::optional<LRESULT> ListEditorDialog::OnControlMessage(UINT_PTR, HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_LBUTTONDOWN: {
            // A click on an item's box turns its check mark; elsewhere it selects as usual.
            const LRESULT result = DefSubclassProc(list, msg, wp, lp);
            const auto hit = SendMessageA(list, LB_ITEMFROMPOINT, 0, lp);
            if (HIWORD(hit) == 0) {
                RECT r;
                SendMessageA(list, LB_GETITEMRECT, LOWORD(hit), reinterpret_cast<LPARAM>(&r));
                const int x = static_cast<short>(LOWORD(lp));
                if (x >= r.left && x < r.left + S(4) + checkBoxSize()) toggle(LOWORD(hit));
            }
            return result;
        }
        case WM_KEYDOWN:
            if (wp != VK_SPACE) break;
            if (auto focused = focusedItem()) toggle(static_cast<int>(*focused));
            return 0;
        case WM_DROPFILES: onDrop(reinterpret_cast<HDROP>(wp)); return 0;
        case WM_MOUSEMOVE: onMouseMove(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))); break;
    }
    return std::nullopt;
}

}  // namespace vlm
