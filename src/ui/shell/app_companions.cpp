#include "ui/shell/app_companions.h"

#include "ui/editors/monitor_dialog.h"

namespace vlm {

AppCompanions::AppCompanions(ConfigFile& config, Prompter& prompter, System& system,
                             std::function<void(HWND)> promptOwner)
    : config_(config), prompter_(prompter), system_(system), promptOwner_(std::move(promptOwner)) {}

void AppCompanions::OpenScheduleEditor(HWND owner, ScheduleKind kind) {
    if (kind < ScheduleKind::MonitorMemory) return;
    MonitorDialog dialog(config_, prompter_, system_, kind);
    dialog.SetPromptOwner(promptOwner_);
    dialog.ShowModal(owner);
}

}  // namespace vlm
