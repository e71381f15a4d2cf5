// The desktop for tests: the screen saver setting, the taskbar, the accessibility shortcuts,
// the screens, the lock mark and the show-desktop toggles as values the test reads.
#pragma once

#include "platform/lock_desktop.h"

namespace vlm {

class FakeLockDesktop : public LockDesktop {
public:
    std::optional<bool> screenSaverActive = true;
    bool taskbarShown = true;
    std::optional<std::uint32_t> accessibilityHotkeys = kAllAccessibilityHotkeys;
    ScreenRect virtualScreen{0, 0, 1280, 1024}, primaryScreen{0, 0, 1280, 1024};
    bool markHeld = false;
    bool markHeldElsewhere = false;  // another copy's lock
    int desktopToggles = 0;

    std::optional<bool> ScreenSaverActive() override { return screenSaverActive; }
    void SetScreenSaverActive(bool active) override { screenSaverActive = active; }
    void ShowTaskbar(bool show) override { taskbarShown = show; }
    std::optional<std::uint32_t> AccessibilityHotkeys() override { return accessibilityHotkeys; }
    void SetAccessibilityHotkeys(std::uint32_t on) override { accessibilityHotkeys = on; }
    ScreenRect VirtualScreen() override { return virtualScreen; }
    ScreenRect PrimaryScreen() override { return primaryScreen; }
    void HoldLockMark(bool hold) override { markHeld = hold; }
    bool LockMarkHeldElsewhere() override { return markHeldElsewhere; }
    void ToggleShowDesktop(const std::string&) override { ++desktopToggles; }
};

}  // namespace vlm
