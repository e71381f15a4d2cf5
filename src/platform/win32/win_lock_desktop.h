// The desktop around the lock screen: SystemParametersInfo for the screen saver, the
// taskbar window, and the shell's show-desktop command.
#pragma once

#include "platform/lock_desktop.h"

namespace vlm {

class WinLockDesktop : public LockDesktop {
public:
    std::optional<bool> ScreenSaverActive() override;
    void SetScreenSaverActive(bool active) override;
    void ShowTaskbar(bool show) override;
    void ToggleShowDesktop(const std::string& folder) override;
};

}  // namespace vlm
