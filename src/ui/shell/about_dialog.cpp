#include "ui/shell/about_dialog.h"

#include <commctrl.h>

#include <algorithm>

#include "resources/resource_ids.h"

namespace vlm {

namespace {
constexpr UINT_PTR kIconTimer = 1;
constexpr char kName[] = VLM_PRODUCT_NAME " V" VLM_VERSION_STRING;
constexpr char kMaker[] = VLM_MAKER;
}  // namespace

AboutDialog::~AboutDialog() {
    if (hwnd()) DestroyWindow(hwnd());
}

void AboutDialog::OnCreate() {
    makeControl(WC_STATICA, "", SS_ICON | SS_REALSIZEIMAGE, IDC_ABOUT_ICON);
    makeControl(WC_STATICA, kName, SS_LEFT | SS_NOPREFIX, IDC_ABOUT_NAME);
    makeControl(WC_STATICA, kMaker, SS_LEFT | SS_NOPREFIX, IDC_ABOUT_MAKER);
    makeControl(WC_BUTTONA, LoadText(Text::ButtonClose), BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL);
    SetTimer(hwnd(), kIconTimer, 1000, nullptr);
    SetForegroundWindow(hwnd());
    SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

std::optional<SIZE> AboutDialog::Layout() {
    if (iconDpi_ != dpi()) {
        // The pictures drawn for this size rather than a small one stretched.
        HINSTANCE inst = GetModuleHandleA(nullptr);
        auto load = [&](int id) {
            return ScopedIcon(static_cast<HICON>(LoadImageA(inst, MAKEINTRESOURCEA(id), IMAGE_ICON, S(32), S(32), 0)));
        };
        program_ = load(IDI_VELMORA);
        alternate_ = load(IDI_TRAY_ALTERNATE);
        iconDpi_ = dpi();
        showIcon();
    }
    const int margin = S(16), icon = S(32);
    const SIZE name = textSize(kName), maker = textSize(kMaker), close = textSize(LoadText(Text::ButtonClose));
    const int textLeft = margin + icon + S(20);
    const int textWidth = std::max(name.cx, maker.cx) + S(2);
    place(item(IDC_ABOUT_ICON), margin, margin, icon, icon);
    place(item(IDC_ABOUT_NAME), textLeft, margin + S(2), textWidth, name.cy);
    const int makerTop = margin + S(2) + name.cy + S(10);
    place(item(IDC_ABOUT_MAKER), textLeft, makerTop, textWidth, maker.cy);

    const int buttonWidth = std::max(S(80), static_cast<int>(close.cx) + S(24));
    const int buttonHeight = std::max(S(25), static_cast<int>(close.cy) + S(10));
    const int width = std::max(textLeft + textWidth + margin, S(340));
    const int buttonTop = std::max(margin + icon, makerTop + static_cast<int>(maker.cy)) + S(24);
    place(item(IDCANCEL), width - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    return SIZE{width, buttonTop + buttonHeight + S(12)};
}

void AboutDialog::showIcon() {
    // The program icon on even seconds, the alternate picture on odd ones.
    SYSTEMTIME now;
    GetLocalTime(&now);
    HICON icon = (now.wSecond % 2 ? alternate_ : program_).get();
    SendMessageA(item(IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

void AboutDialog::OnCommand(int id, int, HWND) {
    if (id == IDCANCEL || id == IDOK) Close();
}

void AboutDialog::OnTimer(UINT_PTR id) {
    if (id == kIconTimer) showIcon();
}

void AboutDialog::OnDestroy() { KillTimer(hwnd(), kIconTimer); }

}  // namespace vlm
