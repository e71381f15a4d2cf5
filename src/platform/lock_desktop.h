// The desktop beyond the lock screen's own window: the screen saver, the taskbar and the
// show-desktop toggle.
#pragma once

#include <optional>
#include <string>

namespace vlm {

class LockDesktop {
public:
    virtual ~LockDesktop() = default;
    // Whether the screen saver may start; nullopt when it cannot be read.
    virtual std::optional<bool> ScreenSaverActive() = 0;
    // For this session only.
    virtual void SetScreenSaverActive(bool active) = 0;
    virtual void ShowTaskbar(bool show) = 0;
    // Minimises every window, or brings them back: the shell's show-desktop command, given to
    // it as a command file written in folder for the moment.
    virtual void ToggleShowDesktop(const std::string& folder) = 0;
};

}  // namespace vlm
