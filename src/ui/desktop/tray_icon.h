// The notification-area icon of the main window: add, tip, icon, remove. The callback
// message is 1025 (WM_USER + 1).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vlm {

inline constexpr UINT kTrayMessage = WM_USER + 1;

class TrayIcon {
public:
    explicit TrayIcon(HWND window = nullptr) : window_(window) {}
    void SetWindow(HWND window) { window_ = window; }

    // Adds the icon with the window's own picture; the tip is set by a separate call.
    void Add(HICON icon);
    void SetTip(const std::string& text) { Update(&text, nullptr); }
    void SetIcon(HICON icon) { Update(nullptr, icon); }
    // Tip and picture in one message to the taskbar, each only if it changed (either may
    // be absent: null).
    void Update(const std::string* tip, HICON icon);
    void Remove();
    // After Explorer restarted: the old icon is gone, add it again.
    void Readd(HICON icon) {
        shown_ = false;
        Add(icon);
    }

private:
    bool notify(DWORD message, UINT flags, HICON icon, const std::string* tip);
    HWND window_;
    bool shown_ = false;
    // What the taskbar shows now.
    HICON icon_ = nullptr;
    std::optional<std::string> tip_;
};

}  // namespace vlm
