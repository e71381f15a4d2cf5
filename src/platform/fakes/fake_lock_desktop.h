// The desktop for tests: the screen saver setting, the taskbar and the show-desktop
// toggles as values the test reads.
#pragma once

#include "platform/lock_desktop.h"

namespace vlm {

class FakeLockDesktop : public LockDesktop {
public:
    std::optional<bool> screenSaverActive = true;
    bool taskbarShown = true;
    int desktopToggles = 0;

    std::optional<bool> ScreenSaverActive() override { return screenSaverActive; }
    void SetScreenSaverActive(bool active) override { screenSaverActive = active; }
    void ShowTaskbar(bool show) override { taskbarShown = show; }
    void ToggleShowDesktop(const std::string&) override { ++desktopToggles; }
};

}  // namespace vlm
