#include "platform/win32/win_lock_desktop.h"

#include <windows.h>
#include <shellapi.h>

#include <random>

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

void WinLockDesktop::ShowTaskbar(bool show) {
    if (HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr)) ShowWindow(taskbar, show ? SW_SHOWNORMAL : SW_HIDE);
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
