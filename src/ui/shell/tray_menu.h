// The tray menu, which is also the main window's popup menu: show/hide, Start and Cancel,
// "At once", "Select", settings, the floating-window entries, the CD-ROM doors, History, About
// and Exit.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/floating/floating_rules.h"
#include "core/shell/main_model.h"
#include "platform/win32/scoped.h"

namespace vlm {

enum MenuId : int {
    kMenuShowHide = 2000,
    kMenuStart,
    kMenuCancel,
    kMenuSettings,
    kMenuEnableFloating,
    kMenuAbout,
    kMenuExit,
    kMenuPerformPostponed,
    kMenuCancelPostponed,
    kMenuHistory,
    kMenuAtOnce = 2100,        // + task kind
    kMenuSelect = 2200,        // + schedule kind
    kMenuFloating = 2300,      // + item position of the floating window's submenu
    kMenuFloatingEdge = 2340,  // + edge
    kMenuOpenCd = 2400,        // + entry (0 = "All")
    kMenuCloseCd = 2500,       // + entry
};

class TrayMenu {
public:
    TrayMenu() = default;
    TrayMenu(const TrayMenu&) = delete;
    TrayMenu& operator=(const TrayMenu&) = delete;

    void Build();
    HMENU handle() const { return menu_.get(); }
    HMENU openCd() const { return openCd_; }
    HMENU closeCd() const { return closeCd_; }

    // The CD-ROM drives found at start-up: one entry each behind "All"; none disables both.
    void SetCdDrives(const std::vector<std::string>& drives);
    void ApplyStates(const ControlStates& states);
    // The first entry's caption: "Hide main window" when the window is visible.
    void SetShowHideCaption(bool windowVisible);
    void SetFloatingChecked(bool checked);
    // "Perform now" and "Cancel the postponed task" after Cancel, only while a firing is
    // postponed.
    void SetPostponed(bool postponed);
    // The floating window's entries: checks and enabled states.
    void ApplyFloating(const FloatingMenuState& state);
    bool FloatingChecked() const;

private:
    ScopedMenu menu_;
    HMENU select_ = nullptr;
    HMENU openCd_ = nullptr;
    HMENU closeCd_ = nullptr;
};

}  // namespace vlm
