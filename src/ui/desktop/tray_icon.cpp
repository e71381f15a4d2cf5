#include "ui/desktop/tray_icon.h"

#include <shellapi.h>

#include <cstring>

#include "core/desktop/desktop_rules.h"

namespace vlm {

bool TrayIcon::notify(DWORD message, UINT flags, HICON icon, const std::string* tip) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = 0;
    data.uFlags = flags;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = icon;
    if (tip) {
        // The tip as the classic record held it: at most 63 bytes, whole characters, and the NUL.
        const std::string text = TrayTip(*tip);
        std::memcpy(data.szTip, text.c_str(), text.size() + 1);
    }
    return Shell_NotifyIconA(message, &data) != FALSE;
}

void TrayIcon::Add(HICON icon) {
    // Adding again while it exists fails quietly; the caller sets the tip either way.
    if (notify(NIM_ADD, NIF_MESSAGE | NIF_ICON, icon, nullptr)) {
        shown_ = true;
        icon_ = icon;
        tip_.reset();
    }
}

void TrayIcon::SetTip(const std::string& text) {
    // The taskbar is told only what changed.
    if (!shown_ || (tip_ && text == *tip_)) return;
    if (notify(NIM_MODIFY, NIF_TIP, nullptr, &text)) tip_ = text;
}

void TrayIcon::SetIcon(HICON icon) {
    if (!shown_ || !icon || icon == icon_) return;
    if (notify(NIM_MODIFY, NIF_ICON, icon, nullptr)) icon_ = icon;
}

void TrayIcon::Remove() {
    if (!shown_) return;
    notify(NIM_DELETE, 0, nullptr, nullptr);
    shown_ = false;
}

}  // namespace vlm
