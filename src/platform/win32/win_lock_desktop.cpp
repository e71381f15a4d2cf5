#include "platform/win32/win_lock_desktop.h"

#include <windows.h>
#include <shellapi.h>

#include <random>
#include <vector>

#include "platform/win32/scoped.h"

namespace vlm {

std::optional<bool> WinLockDesktop::ScreenSaverActive() {
    BOOL active = FALSE;
    if (!SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0)) return std::nullopt;
    return active != FALSE;
}

void WinLockDesktop::SetScreenSaverActive(bool active) {
    SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, active ? TRUE : FALSE, nullptr, 0);
}

std::vector<HWND> Taskbars() {
    std::vector<HWND> found;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            char name[64] = {};
            GetClassNameA(window, name, sizeof name);
            if (!lstrcmpA(name, "Shell_TrayWnd") || !lstrcmpA(name, "Shell_SecondaryTrayWnd"))
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void WinLockDesktop::ShowTaskbar(bool show) {
    for (HWND taskbar : Taskbars()) ShowWindow(taskbar, show ? SW_SHOWNORMAL : SW_HIDE);
}

namespace {
// Each accessibility feature: its settings structure, the flag that switches its shortcut.
template <class Info>
bool hotkeyOn(UINT get, DWORD flag, bool& on) {
    Info info{};
    info.cbSize = sizeof info;
    if (!SystemParametersInfoA(get, sizeof info, &info, 0)) return false;
    on = (info.dwFlags & flag) != 0;
    return true;
}

template <class Info>
void setHotkey(UINT get, UINT set, DWORD flag, bool on) {
    Info info{};
    info.cbSize = sizeof info;
    if (!SystemParametersInfoA(get, sizeof info, &info, 0)) return;
    if (((info.dwFlags & flag) != 0) == on) return;
    info.dwFlags = on ? info.dwFlags | flag : info.dwFlags & ~flag;
    SystemParametersInfoA(set, sizeof info, &info, 0);
}

// High contrast carries a scheme name the system fills in; the rest is alike.
using HighContrast = HIGHCONTRASTA;
}  // namespace

std::optional<std::uint32_t> WinLockDesktop::AccessibilityHotkeys() {
    std::uint32_t on = 0;
    bool sticky = false, filter = false, toggle = false, mouse = false, contrast = false;
    if (!hotkeyOn<STICKYKEYS>(SPI_GETSTICKYKEYS, SKF_HOTKEYACTIVE, sticky) ||
        !hotkeyOn<FILTERKEYS>(SPI_GETFILTERKEYS, FKF_HOTKEYACTIVE, filter) ||
        !hotkeyOn<TOGGLEKEYS>(SPI_GETTOGGLEKEYS, TKF_HOTKEYACTIVE, toggle) ||
        !hotkeyOn<MOUSEKEYS>(SPI_GETMOUSEKEYS, MKF_HOTKEYACTIVE, mouse) ||
        !hotkeyOn<HighContrast>(SPI_GETHIGHCONTRAST, HCF_HOTKEYACTIVE, contrast))
        return std::nullopt;
    if (sticky) on |= kStickyKeysHotkey;
    if (filter) on |= kFilterKeysHotkey;
    if (toggle) on |= kToggleKeysHotkey;
    if (mouse) on |= kMouseKeysHotkey;
    if (contrast) on |= kHighContrastHotkey;
    return on;
}

void WinLockDesktop::SetAccessibilityHotkeys(std::uint32_t on) {
    setHotkey<STICKYKEYS>(SPI_GETSTICKYKEYS, SPI_SETSTICKYKEYS, SKF_HOTKEYACTIVE, on & kStickyKeysHotkey);
    setHotkey<FILTERKEYS>(SPI_GETFILTERKEYS, SPI_SETFILTERKEYS, FKF_HOTKEYACTIVE, on & kFilterKeysHotkey);
    setHotkey<TOGGLEKEYS>(SPI_GETTOGGLEKEYS, SPI_SETTOGGLEKEYS, TKF_HOTKEYACTIVE, on & kToggleKeysHotkey);
    setHotkey<MOUSEKEYS>(SPI_GETMOUSEKEYS, SPI_SETMOUSEKEYS, MKF_HOTKEYACTIVE, on & kMouseKeysHotkey);
    setHotkey<HighContrast>(SPI_GETHIGHCONTRAST, SPI_SETHIGHCONTRAST, HCF_HOTKEYACTIVE, on & kHighContrastHotkey);
}

ScreenRect WinLockDesktop::VirtualScreen() {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

ScreenRect WinLockDesktop::PrimaryScreen() {
    return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

namespace {
// Per logon session, so per user; a copy only opens it, so it lives while any copy holds it.
constexpr char kLockMark[] = "Local\\VelmoraLockScreenShown";
}  // namespace

void WinLockDesktop::HoldLockMark(bool hold) {
    if (hold && !mark_) mark_.reset(CreateMutexA(nullptr, FALSE, kLockMark));
    if (!hold) mark_.reset();
}

bool WinLockDesktop::LockMarkHeldElsewhere() {
    if (mark_) return false;  // asked while this copy holds it: nobody else's to tell
    ScopedHandle other(OpenMutexA(SYNCHRONIZE, FALSE, kLockMark));
    return static_cast<bool>(other);
}

void WinLockDesktop::ToggleShowDesktop(const std::string& folder) {
    // A shell command file of a name not yet taken, opened by the shell and deleted again.
    std::mt19937 random(std::random_device{}());
    std::uniform_real_distribution<double> number(0.0, 1000.0);
    std::string path;
    do {
        path = folder + std::to_string(number(random)) + ".scf";
    } while (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES);
    {
        ScopedFile file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return;
        static const char kCommand[] = "[Shell]\r\nCommand=2\r\n[Taskbar]\r\nCommand=ToggleDesktop\r\n";
        DWORD written = 0;
        WriteFile(file.get(), kCommand, sizeof kCommand - 1, &written, nullptr);
    }
    ShellExecuteA(nullptr, nullptr, path.c_str(), nullptr, folder.c_str(), SW_HIDE);
    DeleteFileA(path.c_str());
}

}  // namespace vlm
