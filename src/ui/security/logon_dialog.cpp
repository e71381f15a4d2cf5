#include "ui/security/logon_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/security/password_field.h"

namespace vlm {

namespace {
enum : int { kLabel = 100, kBox = 101 };
// The dialog's result once the right password was typed (anything else: not logged on).
constexpr int kLoggedOn = 1;
}

LogonDialog::~LogonDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

int LogonDialog::BoxId() { return kBox; }

bool LogonDialog::Ask() { return ShowModal(nullptr) == kLoggedOn; }

void LogonDialog::OnCreate() {
    // No close, minimise or maximise button: "&Logon" or "&Cancel".
    SetWindowLongPtrA(hwnd(), GWL_STYLE, GetWindowLongPtrA(hwnd(), GWL_STYLE) & ~WS_SYSMENU);
    makeControl(WC_STATICA, LoadText(Text::LogonPrompt), SS_LEFT, kLabel);
    HWND box = makeControl(WC_EDITA, "", ES_AUTOHSCROLL | ES_PASSWORD | WS_TABSTOP, kBox, WS_EX_CLIENTEDGE);
    MaskPasswordField(box);
    subclass(box, kBox, &PasswordFieldFilter);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonLogon), BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonCancelDialog), BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
    SetForegroundWindow(hwnd());
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

std::optional<SIZE> LogonDialog::Layout() {
    const int margin = S(12), gap = S(6);
    const SIZE label = textSize(LoadText(Text::LogonPrompt));
    const int textHeight = label.cy;
    const int buttonHeight = std::max(S(25), textHeight + S(10));
    int buttonWidth = S(80);
    for (Text c : {Text::ButtonLogon, Text::ButtonCancelDialog})
        buttonWidth = std::max(buttonWidth, static_cast<int>(textSize(LoadText(c)).cx) + S(24));
    const int width = std::max({S(260), static_cast<int>(label.cx) + S(2), 2 * buttonWidth + gap});
    int y = margin;
    place(kLabel, margin, y, width, textHeight);
    y += textHeight + S(6);
    place(kBox, margin, y, width, textHeight + S(8));
    y += textHeight + S(8) + S(16);
    place(IDOK, margin + width - 2 * buttonWidth - gap, y, buttonWidth, buttonHeight);
    place(IDCANCEL, margin + width - buttonWidth, y, buttonWidth, buttonHeight);
    return SIZE{margin + width + margin, y + buttonHeight + margin};
}

void LogonDialog::OnCommand(int id, int code, HWND) {
    if (code != BN_CLICKED) return;
    if (id == IDOK && TryLogOn(store_, prompter_, ReadPasswordField(item(kBox)))) Close(kLoggedOn);
    if (id == IDCANCEL) Close();
}

}  // namespace vlm
