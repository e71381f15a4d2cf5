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

void TrayIcon::Update(const std::string* tip, HICON icon) {
    // The taskbar is told only what changed, in one message.
    if (!shown_) return;
    UINT flags = 0;
    if (tip && !(tip_ && *tip == *tip_)) flags |= NIF_TIP;
    if (icon && icon != icon_) flags |= NIF_ICON;
    if (!flags || !notify(NIM_MODIFY, flags, icon, (flags & NIF_TIP) ? tip : nullptr)) return;
    if (flags & NIF_TIP) tip_ = *tip;
    if (flags & NIF_ICON) icon_ = icon;
}

void TrayIcon::Remove() {
    if (!shown_) return;
    notify(NIM_DELETE, 0, nullptr, nullptr);
    shown_ = false;
}

}  // namespace vlm
