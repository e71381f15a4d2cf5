// The desktop around the lock screen: SystemParametersInfo for the screen saver and the
// accessibility shortcuts, the taskbar windows, the screens' metrics, a named mutex as the
// lock mark, and the shell's show-desktop command.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/lock_desktop.h"
#include "platform/win32/scoped.h"

namespace vlm {

class WinLockDesktop : public LockDesktop {
public:
    std::optional<bool> ScreenSaverActive() override;
    void SetScreenSaverActive(bool active) override;
    void ShowTaskbar(bool show) override;
    std::optional<std::uint32_t> AccessibilityHotkeys() override;
    void SetAccessibilityHotkeys(std::uint32_t on) override;
    ScreenRect VirtualScreen() override;
    ScreenRect PrimaryScreen() override;
    void HoldLockMark(bool hold) override;
    bool LockMarkHeldElsewhere() override;
    void ToggleShowDesktop(const std::string& folder) override;

private:
    ScopedHandle mark_;
};

// Every taskbar window: the main one and each further monitor's.
std::vector<HWND> Taskbars();

}  // namespace vlm
