#include "ui/editors/advanced_editor_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"
#include "platform/win32/scoped.h"
#include "ui/common/dpi.h"

namespace vlm {

namespace {

constexpr int kBoxCount = 7;
constexpr int kButtonCount = 14;
constexpr Text kButtonCaptions[kButtonCount] = {
    Text::AdvancedButtonOk,    Text::AdvancedButtonApply,   Text::AdvancedButtonCancel, Text::ButtonAdd,
    Text::ButtonReplace,       Text::ButtonDeleteUnchecked, Text::ButtonDeleteChecked,  Text::ButtonClear,
    Text::ButtonExport,        Text::ButtonImport,          Text::ButtonSelectAll,      Text::ButtonUnselectAll,
    Text::ButtonEntryDateTime, Text::ButtonPanelSettings};
constexpr Text kBoxLabels[kBoxCount] = {Text::LabelYear,   Text::LabelMonth,  Text::LabelDate, Text::LabelHourAccess,
                                        Text::LabelMinute, Text::LabelSecond, Text::LabelTask};
// The two rows of buttons under the list, and the buttons at the bottom, in reading order.
constexpr int kFirstRow[] = {3, 4, 5, 6, 7, 8};
constexpr int kSecondRow[] = {9, 10, 11, 12, 13};
constexpr int kBottomButtons[] = {0, 2, 1};
constexpr int kSettingsButton = 13;

Text tipOf(int n) {
    switch (n) {
        case 3: return Text::TipAddTask;
        case 12: return Text::TipCurrentDateTime;
        case 13: return Text::TipPanelSettings;
        default: return Text::TipOk + n;
    }
}

std::vector<std::string> entriesOf(int box) { return box == 0 ? YearEntries() : BoxEntries(box - 1); }

// The widest of many texts in a font, all measured on one device context: a device context
// per text costs a round trip each, which adds up over hundreds of box entries.
template <class Range, class TextOf>
int widestText(HWND window, HFONT font, const Range& range, TextOf textOf) {
    ScopedWindowDc windowDc(window);
    ScopedSelect selectFont(windowDc.get(), font);
    int widest = 0;
    for (const auto& element : range) {
        const std::string& text = textOf(element);
        SIZE size{};
        GetTextExtentPoint32A(windowDc.get(), text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    return widest;
}

}  // namespace

AdvancedEditorDialog::AdvancedEditorDialog(ListServices& lists, Clock& clock, const AppSettings& settings,
                                           OpenEntrySettings open)
    : model_(lists, clock, settings, [this](TaskKind kind) { open_(hwnd(), kind); }), open_(std::move(open)) {}

std::string AdvancedEditorDialog::Caption() const { return ScheduleName(ScheduleKind::MultiRunningAdvanced); }

void AdvancedEditorDialog::OnCreate() {
    makeControl(WC_STATICA, LoadText(Text::LabelAdvancedList), SS_LEFT, kAdvancedListLabelId);
    HWND ls = makeControl(
        WC_LISTBOXA, "",
        LBS_OWNERDRAWFIXED | LBS_NODATA | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
        kAdvancedListId, WS_EX_CLIENTEDGE);
    subclass(ls);
    for (const int* row : {kFirstRow, kSecondRow})
        for (int i = 0; i < (row == kFirstRow ? 6 : 5); ++i)
            makeControl(WC_BUTTONA, LoadText(kButtonCaptions[row[i]]), BS_PUSHBUTTON | WS_TABSTOP,
                        AdvancedBtnId(row[i]));
    // Each label just before its box, so that its access key reaches the box.
    for (int n = 0; n < kBoxCount; ++n) {
        makeControl(WC_STATICA, LoadText(kBoxLabels[n]), SS_LEFT, kAdvancedLabelId + n);
        HWND cbo = makeControl(WC_COMBOBOXA, "",
                               (n == 0 ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST) | WS_VSCROLL | WS_TABSTOP,
                               kAdvancedCboId + n);
        for (const std::string& entry : entriesOf(n))
            SendMessageA(cbo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    }
    for (int n : kBottomButtons)
        makeControl(WC_BUTTONA, LoadText(kButtonCaptions[n]), (n == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                    AdvancedBtnId(n));

    tips_.Create(hwnd(), true);
    for (int n = 0; n < kButtonCount; ++n) tips_.Add(item(AdvancedBtnId(n)), LoadText(tipOf(n)));
    tips_.Add(ls, "");

    model_.Load();
    showBoxes();
    showList();
}

std::optional<SIZE> AdvancedEditorDialog::Layout() {
    const int margin = S(12), gap = S(6);
    const int textHeight = textSize("").cy;
    const int buttonHeight = std::max(S(25), textHeight + S(10));
    SendMessageA(list(), LB_SETITEMHEIGHT, 0, std::max(textHeight, S(13)) + S(4));

    // Each button of the two rows as wide as its caption needs; Ok, Cancel and Apply of one width.
    auto widthOf = [&](int n) {
        return std::max(S(80), PushButtonWidth(textSize(LoadText(kButtonCaptions[n])).cx, dpi()) + S(8));
    };
    auto rowWidth = [&](const int* row, int count) {
        int w = (count - 1) * gap;
        for (int i = 0; i < count; ++i) w += widthOf(row[i]);
        return w;
    };
    const int buttonWidth = std::max({widthOf(0), widthOf(1), widthOf(2)});
    int boxWidth[kBoxCount] = {};
    int boxesWidth = (kBoxCount - 1) * gap;
    for (int n = 0; n < kBoxCount; ++n) {
        const int widestEntry =
            widestText(hwnd(), font(), entriesOf(n), [](const std::string& e) -> const std::string& { return e; });
        boxWidth[n] =
            std::max(static_cast<int>(textSize(LoadText(kBoxLabels[n])).cx), DropDownWidth(widestEntry, dpi())) + S(4);
        boxesWidth += boxWidth[n];
    }
    const int contentWidth =
        std::max({boxesWidth, rowWidth(kFirstRow, 6), rowWidth(kSecondRow, 5), 3 * buttonWidth + 2 * gap,
                  static_cast<int>(textSize(LoadText(Text::LabelAdvancedList)).cx)});

    int y = margin;
    place(kAdvancedListLabelId, margin, y, contentWidth, textHeight);
    y += textHeight + S(4);
    place(kAdvancedListId, margin, y, contentWidth, S(200));
    y += S(200) + S(10);
    for (const int* row : {kFirstRow, kSecondRow}) {
        int x = margin;
        for (int i = 0; i < (row == kFirstRow ? 6 : 5); ++i) {
            place(item(AdvancedBtnId(row[i])), x, y, widthOf(row[i]), buttonHeight);
            x += widthOf(row[i]) + gap;
        }
        y += buttonHeight + gap;
    }
    y += S(6);
    int x = margin;
    RECT comboRect;
    place(box(0), 0, 0, boxWidth[0], S(220));
    GetWindowRect(box(0), &comboRect);
    const int comboHeight = comboRect.bottom - comboRect.top;
    for (int n = 0; n < kBoxCount; ++n) {
        place(kAdvancedLabelId + n, x, y, boxWidth[n], textHeight);
        place(box(n), x, y + textHeight + S(3), boxWidth[n], S(220));
        x += boxWidth[n] + gap;
    }
    y += textHeight + S(3) + comboHeight + S(14);
    x = margin + contentWidth - (3 * buttonWidth + 2 * gap);
    for (int n : kBottomButtons) {
        place(item(AdvancedBtnId(n)), x, y, buttonWidth, buttonHeight);
        x += buttonWidth + gap;
    }
    fitListWidth();
    return SIZE{margin + contentWidth + margin, y + buttonHeight + margin};
}

void AdvancedEditorDialog::showBoxes() {
    settingBoxes_ = true;
    const EntryBoxes& b = model_.Boxes();
    // The year: its list entry when it has one, else the typed number.
    const LRESULT found =
        SendMessageA(box(0), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(b.year.c_str()));
    if (found != CB_ERR) {
        SendMessageA(box(0), CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    } else if (WindowText(box(0)) != b.year) {
        SendMessageA(box(0), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextA(box(0), b.year.c_str());
    }
    for (int n = 1; n < kBoxCount; ++n)
        SendMessageA(box(n), CB_SETCURSEL, static_cast<WPARAM>(b.positions[static_cast<size_t>(n - 1)]), 0);
    EnableWindow(item(AdvancedBtnId(kSettingsButton)), model_.SettingsEnabled());
    settingBoxes_ = false;
}

void AdvancedEditorDialog::showList() {
    const int selected = static_cast<int>(SendMessageA(list(), LB_GETCURSEL, 0, 0));
    const auto count = static_cast<WPARAM>(model_.Entries().size());
    SendMessageA(list(), LB_SETCOUNT, count, 0);
    if (selected >= 0 && static_cast<WPARAM>(selected) < count)
        SendMessageA(list(), LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    InvalidateRect(list(), nullptr, TRUE);
    fitListWidth();
}

int AdvancedEditorDialog::checkBoxRoom() const { return S(2) + S(13) + S(4); }

void AdvancedEditorDialog::fitListWidth() {
    // As wide as the widest entry, so that long entries can be scrolled into view.
    const int widest = widestText(list(), font(), model_.Entries(),
                                  [](const AdvancedEntry& e) -> const std::string& { return e.text; });
    SendMessageA(list(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + checkBoxRoom() + S(30)), 0);
}

void AdvancedEditorDialog::toggle(int index) {
    if (index < 0 || static_cast<size_t>(index) >= model_.Entries().size()) return;
    model_.SetChecked(static_cast<size_t>(index), !model_.Entries()[static_cast<size_t>(index)].checked);
    RECT r;
    if (SendMessageA(list(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(list(), &r, TRUE);
}

void AdvancedEditorDialog::yearEdited(const std::string& text) {
    model_.YearTextChanged(text);
    // A refused text gives way to "Yearly"; an accepted one stays as typed.
    if (model_.Boxes().year != Trim(text)) showBoxes();
}

void AdvancedEditorDialog::onButton(int n) {
    const int focused = static_cast<int>(SendMessageA(list(), LB_GETCURSEL, 0, 0));
    switch (n) {
        case 0:
            if (model_.Store()) Close();
            return;
        case 1: model_.Store(); return;
        case 2: Close(); return;
        case 3: model_.Add(); break;
        case 4:
            model_.Replace(focused >= 0 ? std::optional<size_t>(static_cast<size_t>(focused)) : std::nullopt);
            break;
        case 5: model_.DeleteUnchecked(); break;
        case 6: model_.DeleteChecked(); break;
        case 7: model_.Clear(); break;
        case 8: model_.Export(reinterpret_cast<WindowHandle>(hwnd())); return;
        case 9: model_.Import(reinterpret_cast<WindowHandle>(hwnd())); break;
        case 10: model_.SelectAll(); break;
        case 11: model_.UnselectAll(); break;
        case 12:
            model_.CurrentDateTime();
            showBoxes();
            return;
        case 13: model_.Settings(); return;
    }
    showList();
}

void AdvancedEditorDialog::OnCommand(int id, int code, HWND control) {
    if (id == kAdvancedListId) {
        if (code == LBN_DBLCLK) {
            const int index = static_cast<int>(SendMessageA(list(), LB_GETCURSEL, 0, 0));
            if (index >= 0) model_.UseEntry(static_cast<size_t>(index));
            showBoxes();
        }
        return;
    }
    if (id >= kAdvancedCboId && id < kAdvancedCboId + kBoxCount) {
        if (settingBoxes_) return;
        const int n = id - kAdvancedCboId;
        const int position = static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
        if (n == 0 && code == CBN_EDITCHANGE) {
            yearEdited(WindowText(control));
        } else if (n == 0 && code == CBN_SELCHANGE && position >= 0) {
            yearEdited(entriesOf(0).at(static_cast<size_t>(position)));
        } else if (n > 0 && code == CBN_SELCHANGE && position >= 0) {
            model_.ChooseBox(n - 1, position);
            EnableWindow(item(AdvancedBtnId(kSettingsButton)), model_.SettingsEnabled());
        }
        return;
    }
    if (control && code != BN_CLICKED) return;
    for (int n = 0; n < kButtonCount; ++n)
        if (id == AdvancedBtnId(n)) return onButton(n);
}

void AdvancedEditorDialog::drawItem(const DRAWITEMSTRUCT& d) {
    if (d.itemID == static_cast<UINT>(-1)) {
        if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
        return;
    }
    if (d.itemID >= model_.Entries().size()) return;
    const AdvancedEntry& entry = model_.Entries()[d.itemID];
    const bool selected = (d.itemState & ODS_SELECTED) != 0;
    FillRect(d.hDC, &d.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int side = S(13);
    RECT check{d.rcItem.left + S(2), d.rcItem.top + (d.rcItem.bottom - d.rcItem.top - side) / 2, 0, 0};
    check.right = check.left + side;
    check.bottom = check.top + side;
    DrawFrameControl(d.hDC, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (entry.checked ? DFCS_CHECKED : 0));
    RECT text = d.rcItem;
    text.left += checkBoxRoom();
    SetBkMode(d.hDC, TRANSPARENT);
    SetTextColor(d.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ScopedSelect selectFont(d.hDC, font());
    DrawTextA(d.hDC, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (d.itemState & ODS_FOCUS) DrawFocusRect(d.hDC, &d.rcItem);
}

void AdvancedEditorDialog::listMouseMove(LPARAM lp) {
    // The list's tooltip shows the whole text of the entry under the pointer.
    const auto hit = static_cast<DWORD>(SendMessageA(list(), LB_ITEMFROMPOINT, 0, lp));
    const int index = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
    if (index == tipItem_) return;
    tipItem_ = index;
    const bool valid = index >= 0 && static_cast<size_t>(index) < model_.Entries().size();
    tips_.SetText(list(), valid ? model_.Entries()[static_cast<size_t>(index)].text : std::string());
}

std::optional<LRESULT> AdvancedEditorDialog::OnMessage(UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_MEASUREITEM) {
        auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
        if (m->CtlID != kAdvancedListId) return std::nullopt;
        m->itemHeight = static_cast<UINT>(std::max<int>(textSize("").cy, S(13)) + S(4));
        return TRUE;
    }
    if (msg == WM_DRAWITEM) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (d->CtlID != kAdvancedListId) return std::nullopt;
        drawItem(*d);
        return TRUE;
    }
    return std::nullopt;
}

void AdvancedEditorDialog::OnDestroy() {
    tips_.Destroy();
    model_.Unload();
}

// The entry list, the one subclassed control.
std::optional<LRESULT> AdvancedEditorDialog::OnControlMessage(UINT_PTR, HWND list, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            // A click on an entry's check box turns its mark.
            const auto hit = static_cast<DWORD>(SendMessageA(list, LB_ITEMFROMPOINT, 0, lp));
            RECT r;
            if (HIWORD(hit) == 0 &&
                SendMessageA(list, LB_GETITEMRECT, LOWORD(hit), reinterpret_cast<LPARAM>(&r)) != LB_ERR &&
                static_cast<short>(LOWORD(lp)) < r.left + checkBoxRoom())
                toggle(LOWORD(hit));
            break;
        }
        case WM_KEYDOWN:
            if (wp != VK_SPACE) break;
            toggle(static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)));
            return 0;
        case WM_MOUSEMOVE: listMouseMove(lp); break;
    }
    return std::nullopt;
}

}  // namespace vlm
