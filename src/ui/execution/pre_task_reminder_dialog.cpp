#include "ui/execution/pre_task_reminder_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "core/config/text_table.h"
#include "ui/execution/reminder_ids.h"
#include "ui/execution/window_helpers.h"

namespace vlm {

namespace {
constexpr UINT_PTR kTimerT = 1;
}  // namespace

PreTaskReminderDialog::~PreTaskReminderDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

std::string PreTaskReminderDialog::Caption() const { return LoadText(Text::ReminderTitle); }

void PreTaskReminderDialog::OnCreate() {
    // The names, the count and the sound (the speaker's tone ends before the window shows).
    model_.Load(selection_, request_);
    // No close box: the window is answered by its buttons (Esc is Cancel).
    SetWindowLongPtrA(hwnd(), GWL_STYLE, GetWindowLongPtrA(hwnd(), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_SYSMENU));
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    makeControl(WC_STATICA, model_.TimeText(), SS_CENTER | SS_NOPREFIX, TxLabelId(1));
    makeControl(WC_STATICA, LoadText(Text::TaskToBePerformed), SS_CENTER | SS_NOPREFIX, TxLabelId(0));
    makeControl(WC_STATICA, model_.TaskNames(), SS_CENTER | SS_NOPREFIX, TxLabelId(2));
    makeControl(WC_BUTTONA, LoadText(Text::ButtonOk), BS_DEFPUSHBUTTON | WS_TABSTOP, TxButtonId(0));
    makeControl(WC_BUTTONA, LoadText(Text::ButtonCancelDialog), BS_PUSHBUTTON | WS_TABSTOP, TxButtonId(1));
    // An "At once" request is no schedule that could start over.
    if (!model_.AtOnce())
        makeControl(WC_BUTTONA, LoadText(Text::ButtonRestartTasks), BS_PUSHBUTTON | WS_TABSTOP, TxButtonId(2));
    if (model_.OffersPostpone()) {
        makeControl(WC_BUTTONA, LoadText(Text::PostponeButton), BS_PUSHBUTTON | WS_TABSTOP, kTxPostponeId);
        HWND spans = makeControl(WC_COMBOBOXA, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kTxPostponeSpanId);
        for (const std::string& c : PreTaskReminder::PostponeCaptions())
            SendMessageA(spans, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
        SendMessageA(spans, CB_SETCURSEL, kDefaultPostponeIndex, 0);
    }
    if (model_.OnTop()) SetTopmost(hwnd(), true);
    SetTimer(hwnd(), kTimerT, 1000, nullptr);
}

std::optional<SIZE> PreTaskReminderDialog::Layout() {
    LOGFONTA lf{};
    GetObjectA(font(), sizeof lf, &lf);
    lf.lfHeight = -MulDiv(24, static_cast<int>(dpi()), 72);
    timeFont_.reset(CreateFontIndirectA(&lf));
    SendMessageA(item(TxLabelId(1)), WM_SETFONT, reinterpret_cast<WPARAM>(timeFont_.get()), FALSE);

    const int margin = S(10), gap = S(6);
    // The widest time the window can show.
    const SIZE time = LinesExtent(hwnd(), timeFont_.get(),
                                  "00" + LoadText(Text::UnitMinutes) + "\r\n00" + LoadText(Text::UnitSeconds));
    const SIZE label = textSize(LoadText(Text::TaskToBePerformed));
    const SIZE names = LinesExtent(hwnd(), font(), model_.TaskNames());
    const int buttonHeight = std::max(S(25), static_cast<int>(label.cy) + S(10));
    int width = std::max({S(160), static_cast<int>(time.cx) + S(8), static_cast<int>(label.cx) + S(4),
                          static_cast<int>(names.cx) + S(4)});
    const int buttons = model_.AtOnce() ? 2 : 3;
    for (int n = 0; n < buttons; ++n)
        width = std::max(width, PushButtonWidth(static_cast<int>(textSize(WindowText(item(TxButtonId(n)))).cx), dpi()));

    int y = margin;
    place(TxLabelId(1), margin, y, width, time.cy);
    y += time.cy + gap;
    place(TxLabelId(0), margin, y, width, label.cy);
    y += label.cy;
    place(TxLabelId(2), margin, y, width, names.cy);
    y += names.cy + 2 * gap;
    for (int n = 0; n < buttons; ++n) {
        place(TxButtonId(n), margin, y, width, buttonHeight);
        y += buttonHeight + gap;
    }
    if (model_.OffersPostpone()) {
        // The button and the list share one row; the list as wide as its longest span.
        int listWidth = 0;
        for (const std::string& c : PreTaskReminder::PostponeCaptions())
            listWidth = std::max(listWidth, static_cast<int>(textSize(c).cx));
        listWidth += GetSystemMetricsForDpi(SM_CXVSCROLL, dpi()) + S(12);
        const int buttonWidth = PushButtonWidth(static_cast<int>(textSize(LoadText(Text::PostponeButton)).cx), dpi());
        width = std::max(width, buttonWidth + gap + listWidth);
        for (int n = 0; n < buttons; ++n) place(TxButtonId(n), margin, y - (buttons - n) * (buttonHeight + gap), width, buttonHeight);
        place(kTxPostponeId, margin, y, width - gap - listWidth, buttonHeight);
        place(kTxPostponeSpanId, margin + width - listWidth, y + (buttonHeight - S(23)) / 2, listWidth, S(200));
        y += buttonHeight + gap;
    }
    return SIZE{width + 2 * margin, y - gap + margin};
}

void PreTaskReminderDialog::press(int button) {
    KillTimer(hwnd(), kTimerT);
    Close(model_.Answer(button));
}

void PreTaskReminderDialog::OnCommand(int id, int code, HWND control) {
    if (id == kTxPostponeSpanId) {
        // The count waits while the user chooses a span.
        if (code == CBN_DROPDOWN) KillTimer(hwnd(), kTimerT);
        if (code == CBN_CLOSEUP) SetTimer(hwnd(), kTimerT, 1000, nullptr);
        return;
    }
    if (control && code != BN_CLICKED) return;
    if (id == kTxPostponeId && item(id)) {
        KillTimer(hwnd(), kTimerT);
        Close(model_.Postpone(static_cast<int>(SendMessageA(item(kTxPostponeSpanId), CB_GETCURSEL, 0, 0))));
        return;
    }
    for (int n = 0; n < 3; ++n)
        if (id == TxButtonId(n) && item(id)) press(n);
}

void PreTaskReminderDialog::OnTimer(UINT_PTR id) {
    if (id != kTimerT) return;
    if (model_.Tick())
        press(0);
    else
        SetWindowTextA(item(TxLabelId(1)), model_.TimeText().c_str());
}

void PreTaskReminderDialog::OnDestroy() { KillTimer(hwnd(), kTimerT); }

int AppPreTaskReminder::Show(HWND owner, const TaskSelection& selection, int request) {
    PreTaskReminderDialog dialog(audio_, settings_, selection, request);
    PreTaskReminderDialog* const outer = std::exchange(shown_, &dialog);
    const int answer = dialog.ShowModal(owner);
    shown_ = outer;
    return answer;
}

void AppPreTaskReminder::End() {
    if (shown_ && shown_->hwnd()) shown_->End();
}

}  // namespace vlm
