#include "ui/editors/editor_dialog.h"

#include "base/errors.h"
#include "ui/common/dpi.h"

namespace vlm {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

}  // namespace

EditorDialog::~EditorDialog() {
    if (hwnd_) DestroyWindow(hwnd_);
    if (font_) DeleteObject(font_);
}

HWND EditorDialog::createFromTemplate(HWND owner, bool modal) {
    owner_ = owner;
    modal_ = modal;
    closing_ = false;
    // An empty template: the controls are made in code. No DS_SETFONT, so no font block;
    // the caption is set from UTF-8 text on creation.
    alignas(4) WORD buffer[16] = {};
    auto* t = reinterpret_cast<DLGTEMPLATE*>(buffer);
    t->style = kStyle;
    t->cx = 100;
    t->cy = 50;
    if (modal) {
        DialogBoxIndirectParamA(GetModuleHandleA(nullptr), t, owner, &EditorDialog::DialogProc,
                                reinterpret_cast<LPARAM>(this));
        return nullptr;
    }
    HWND dlg = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), t, owner, &EditorDialog::DialogProc,
                                          reinterpret_cast<LPARAM>(this));
    if (dlg) ShowWindow(dlg, SW_SHOW);
    return dlg;
}

void EditorDialog::ShowModal(HWND owner) { createFromTemplate(owner, true); }

HWND EditorDialog::CreateModeless(HWND owner) { return createFromTemplate(owner, false); }

void EditorDialog::Close() {
    if (!hwnd_ || closing_) return;
    closing_ = true;
    if (modal_)
        EndDialog(hwnd_, 0);
    else
        DestroyWindow(hwnd_);
}

INT_PTR CALLBACK EditorDialog::DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    EditorDialog* self = nullptr;
    if (msg == WM_INITDIALOG) {
        self = reinterpret_cast<EditorDialog*>(lp);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, DWLP_USER, lp);
    } else {
        self = reinterpret_cast<EditorDialog*>(GetWindowLongPtrA(hwnd, DWLP_USER));
    }
    if (!self) return FALSE;
    INT_PTR result = self->handle(msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, DWLP_USER, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

void EditorDialog::init() {
    // The dialog lays itself out again on a DPI change; the dialog manager's own scaling
    // would fight it. (Windows 10 1703 and later; looked up so that older systems still run.)
    using SetBehaviorFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    if (auto setBehavior = reinterpret_cast<SetBehaviorFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetDialogDpiChangeBehavior"))))
        setBehavior(hwnd_, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    if (promptOwner_) promptOwner_(hwnd_);
    SetWindowTextA(hwnd_, Caption().c_str());
    dpi_ = WindowDpi(hwnd_);
    RunStep([&] { OnCreate(); });
    applyFont();
    relayout(nullptr);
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
    if (HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE)) SetFocus(first);
}

INT_PTR EditorDialog::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG: init(); return FALSE;  // the focus is set
        case WM_COMMAND: RunStep([&] { OnCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp)); }); return TRUE;
        case WM_DPICHANGED:
            dpi_ = HIWORD(wp);
            applyFont();
            relayout(reinterpret_cast<const RECT*>(lp));
            return TRUE;
        case WM_DESTROY:
            closing_ = true;
            RunStep([&] { OnDestroy(); });
            if (promptOwner_) promptOwner_(owner_);
            return TRUE;
    }
    std::optional<INT_PTR> result;
    RunStep([&] { result = OnMessage(msg, wp, lp); });
    return result.value_or(FALSE);
}

void EditorDialog::applyFont() {
    HFONT font = CreateMessageFont(dpi_);
    SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (HWND child = GetWindow(hwnd_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (font_) DeleteObject(font_);
    font_ = font;
}

void EditorDialog::relayout(const RECT* suggested) {
    SIZE client{};
    RunStep([&] { client = Layout(); });
    const SIZE outer = WindowSizeForClient(hwnd_, client.cx, client.cy, dpi_);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (!suggested) flags |= SWP_NOMOVE;
    SetWindowPos(hwnd_, nullptr, suggested ? suggested->left : 0, suggested ? suggested->top : 0, outer.cx, outer.cy,
                 flags);
    // The controls were moved without painting: the whole dialog, children included.
    RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

HWND EditorDialog::makeControl(const char* cls, const std::string& text, DWORD style, int id, DWORD exStyle) {
    HWND c = CreateWindowExA(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (c && font_) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return c;
}

int EditorDialog::S(int value96) const { return Scale(value96, dpi_); }

SIZE EditorDialog::textSize(const std::string& text) const { return CaptionExtent(hwnd_, font_, text); }

void EditorDialog::place(HWND control, int x, int y, int w, int h) const { MoveWindow(control, x, y, w, h, FALSE); }

}  // namespace vlm
