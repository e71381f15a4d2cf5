// The desktop beyond the lock screen's own window: the screen saver, the taskbars, the
// accessibility shortcuts, the screens' extent, the show-desktop toggle, and the mark that a
// copy of the program holds a lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vlm {

// A rectangle of the screen in pixels; left and top may be negative on a second monitor.
struct ScreenRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The accessibility features whose shortcut keys open system dialogs (a bit each): Sticky
// Keys (Shift five times), Filter Keys (right Shift held), Toggle Keys (Num Lock held),
// Mouse Keys and High Contrast (left Alt+Shift+Num Lock, +Print Screen).
enum AccessibilityHotkey : std::uint32_t {
    kStickyKeysHotkey = 1,
    kFilterKeysHotkey = 2,
    kToggleKeysHotkey = 4,
    kMouseKeysHotkey = 8,
    kHighContrastHotkey = 16,
};
inline constexpr std::uint32_t kAllAccessibilityHotkeys = 31;

class LockDesktop {
public:
    virtual ~LockDesktop() = default;
    // Whether the screen saver may start; nullopt when it cannot be read.
    virtual std::optional<bool> ScreenSaverActive() = 0;
    // For this session only.
    virtual void SetScreenSaverActive(bool active) = 0;
    // Every taskbar: the main one and the one of each further monitor.
    virtual void ShowTaskbar(bool show) = 0;
    // Which accessibility shortcuts are on (AccessibilityHotkey bits); nullopt when they
    // cannot be read. Set turns each one on or off as its bit says, for this session only.
    virtual std::optional<std::uint32_t> AccessibilityHotkeys() = 0;
    virtual void SetAccessibilityHotkeys(std::uint32_t on) = 0;
    // All monitors together, and the primary one.
    virtual ScreenRect VirtualScreen() = 0;
    virtual ScreenRect PrimaryScreen() = 0;
    // The mark a locking copy holds for the user's session while its lock is up; whether
    // another copy holds it too (asked after this copy let its own go).
    virtual void HoldLockMark(bool hold) = 0;
    virtual bool LockMarkHeldElsewhere() = 0;
    // Minimises every window, or brings them back: the shell's show-desktop command, given to
    // it as a command file written in folder for the moment.
    virtual void ToggleShowDesktop(const std::string& folder) = 0;
};

}  // namespace vlm
