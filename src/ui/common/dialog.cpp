#include "ui/common/dialog.h"

namespace vlm {

namespace {
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// The dialog lays itself out again on a DPI change; the dialog manager's own scaling would
// fight it. (Windows 10 1703 and later; looked up so that older systems still run.)
void keepDialogManagerScalingOff(HWND hwnd) {
    using SetBehaviorFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    if (auto setBehavior = reinterpret_cast<SetBehaviorFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetDialogDpiChangeBehavior"))))
        setBehavior(hwnd, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}
}  // namespace

HWND Dialog::createFromTemplate(HWND owner, bool modal) {
    owner_ = owner;
    modal_ = modal;
    closing_ = false;
    result_ = unanswered_;
    // An empty template: the controls are made in code. No DS_SETFONT, so no font block;
    // the caption is set from UTF-8 text on creation.
    alignas(4) WORD buffer[16] = {};
    auto* t = reinterpret_cast<DLGTEMPLATE*>(buffer);
    t->style = kStyle;
    t->cx = 100;
    t->cy = 50;
    if (modal) {
        DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t, owner, &Dialog::DialogProc,
                                reinterpret_cast<LPARAM>(this));
        return nullptr;
    }
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, owner, &Dialog::DialogProc,
                                          reinterpret_cast<LPARAM>(this));
    if (dlg) ShowWindow(dlg, SW_SHOW);
    return dlg;
}

int Dialog::ShowModal(HWND owner) {
    createFromTemplate(owner, true);
    return result_;
}

HWND Dialog::CreateModeless(HWND owner) { return createFromTemplate(owner, false); }

void Dialog::Close(int result) {
    if (!hwnd_ || closing_) return;
    result_ = result;
    Close();
}

void Dialog::Close() {
    if (!hwnd_ || closing_) return;
    closing_ = true;
    if (modal_)
        EndDialog(hwnd_, 0);
    else
        DestroyWindow(hwnd_);
}

INT_PTR CALLBACK Dialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Dialog* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<Dialog*>(lp);
        self->attach(hwnd);
        keepDialogManagerScalingOff(hwnd);
        if (self->promptOwner_) self->promptOwner_(hwnd);
        SetWindowTextA(hwnd, self->Caption().c_str());
    } else {
        self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    if (msg == WM_DESTROY) self->closing_ = true;
    const std::optional<LRESULT> result = self->dispatch(msg, wp, lp);
    if (msg == WM_INITDIALOG) {
        self->centre();
        if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) SetFocus(first);
        return FALSE;  // the focus is set
    }
    if (msg == WM_DESTROY && self->promptOwner_) self->promptOwner_(self->owner_);
    if (msg == WM_NCDESTROY) self->detach();
    return result ? static_cast<INT_PTR>(*result) : FALSE;
}

void Dialog::centre() {
    // Centred on the work area of the owner's screen.
    RECT r;
    GetWindowRect(hwnd_, &r);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoA(MonitorFromWindow(owner_ ? owner_ : hwnd_, MONITOR_DEFAULTTOPRIMARY), &mi);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SetWindowPos(hwnd_, nullptr, mi.rcWork.left + (mi.rcWork.right - mi.rcWork.left - w) / 2,
                 mi.rcWork.top + (mi.rcWork.bottom - mi.rcWork.top - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vlm
