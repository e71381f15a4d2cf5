// The companions of the running program: the windows that exist so far replace the
// stand-ins of Companions.
#pragma once

#include <functional>

#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "ui/shell/companions.h"

namespace vlm {

class AppCompanions : public Companions {
public:
    // promptOwner: gives message boxes their owner window (the open dialog, then again the
    // window below it).
    AppCompanions(ConfigFile& config, Prompter& prompter, System& system, std::function<void(HWND)> promptOwner = {});

    // The monitor dialogs, modal; the grid and advanced editors are still to come.
    void OpenScheduleEditor(HWND owner, ScheduleKind kind) override;

private:
    ConfigFile& config_;
    Prompter& prompter_;
    System& system_;
    std::function<void(HWND)> promptOwner_;
};

}  // namespace vlm
