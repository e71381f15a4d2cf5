#include "ui/security/set_password_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/scoped.h"
#include "ui/security/keyboard_filter.h"
#include "ui/security/password_field.h"

namespace vlm {

namespace {
enum : int { kBox = 100, kLabel = 110, kNote = 120, kApply = 130 };
constexpr int kBoxWidth = 190;  // at 96 DPI
}  // namespace

SetPasswordDialog::SetPasswordDialog(PasswordDialogMode mode, PasswordStore& store, AppSettings& settings,
                                     Prompter& prompter)
    : model_(mode, store, settings, prompter, &KeyOnLayout), form_(SetPasswordFormFor(mode)) {}

SetPasswordDialog::~SetPasswordDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

int SetPasswordDialog::BoxId(int box) { return kBox + box; }
int SetPasswordDialog::ApplyId() { return kApply; }

std::string SetPasswordDialog::Caption() const { return LoadText(Text::SetPasswordTitle); }

void SetPasswordDialog::OnCreate() {
    if (!form_.note.empty()) makeControl(WC_STATICA, form_.note, SS_LEFT | SS_NOPREFIX, kNote);
    for (int i = 0; i < 3; ++i) {
        makeControl(WC_STATICA, LoadText(form_.labels[static_cast<size_t>(i)]), SS_LEFT, kLabel + i);
        const bool masked = !(i == 0 && form_.firstBoxInClear);
        HWND box = makeControl(WC_EDITA, "", ES_AUTOHSCROLL | WS_TABSTOP | (masked ? ES_PASSWORD : 0), kBox + i,
                               WS_EX_CLIENTEDGE);
        MaskPasswordField(box);
        subclass(box, static_cast<UINT_PTR>(kBox + i), &PasswordFieldFilter);
    }
    makeControl(WC_BUTTONA, LoadText(Text::ButtonOk), BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonApply), BS_PUSHBUTTON | WS_TABSTOP, kApply);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonCancelDialog), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
    tips_.Create(hwnd(), true);
    tips_.Add(item(IDOK), LoadText(Text::TipOk));
    tips_.Add(item(kApply), LoadText(Text::TipApply));
    tips_.Add(item(IDCANCEL), LoadText(Text::TipCancel));
}

std::optional<SIZE> SetPasswordDialog::Layout() {
    const int margin = S(12), gap = S(8), rowGap = S(10);
    const int textHeight = textSize("").cy;
    const int boxHeight = textHeight + S(8);
    const int buttonHeight = std::max(S(25), textHeight + S(10));

    int labelWidth = 0;
    for (Text label : form_.labels) labelWidth = std::max(labelWidth, static_cast<int>(textSize(LoadText(label)).cx));
    labelWidth += S(2);
    const int buttons[] = {IDOK, kApply, IDCANCEL};
    const Text captions[] = {Text::ButtonOk, Text::ButtonApply, Text::ButtonCancelDialog};
    int buttonWidth = S(80);
    for (Text c : captions) buttonWidth = std::max(buttonWidth, static_cast<int>(textSize(LoadText(c)).cx) + S(24));
    const int contentWidth = std::max(labelWidth + gap + S(kBoxWidth), 3 * buttonWidth + 2 * S(6));

    int y = margin;
    if (HWND note = item(kNote)) {
        // The note wraps within the dialog's width; its height follows.
        RECT r{0, 0, contentWidth, 0};
        ScopedWindowDc dc(note);
        ScopedSelect selected(dc.get(), font());
        DrawTextA(dc.get(), form_.note.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        place(note, margin, y, contentWidth, r.bottom);
        y += r.bottom + S(12);
    }
    for (int i = 0; i < 3; ++i) {
        place(kLabel + i, margin, y + (boxHeight - textHeight) / 2, labelWidth, textHeight);
        place(kBox + i, margin + labelWidth + gap, y, contentWidth - labelWidth - gap, boxHeight);
        y += boxHeight + rowGap;
    }
    y += S(6);
    int x = margin + contentWidth - (3 * buttonWidth + 2 * S(6));
    for (int id : buttons) {
        place(id, x, y, buttonWidth, buttonHeight);
        x += buttonWidth + S(6);
    }
    return SIZE{margin + contentWidth + margin, y + buttonHeight + margin};
}

bool SetPasswordDialog::submit() {
    // The first box of the log-on mode shows the user name; it is read the same way.
    return model_.Submit(ReadPasswordField(item(kBox)), ReadPasswordField(item(kBox + 1)),
                         ReadPasswordField(item(kBox + 2)));
}

void SetPasswordDialog::OnCommand(int id, int code, HWND) {
    if (code != BN_CLICKED) return;
    switch (id) {
        case IDOK:
            if (submit()) Close();
            break;
        case kApply: submit(); break;
        case IDCANCEL: Close(); break;  // nothing is stored
    }
}

std::optional<LRESULT> SetPasswordDialog::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // The note in red.
    if (msg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lp) == item(kNote)) {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetTextColor(dc, RGB(255, 0, 0));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return std::nullopt;
}

}  // namespace vlm
