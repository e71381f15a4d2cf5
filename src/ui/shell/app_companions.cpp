#include "ui/shell/app_companions.h"

#include "core/config/text_table.h"
#include "ui/editors/monitor_dialog.h"

namespace vlm {

AppEditors::AppEditors(ConfigFile& config, Prompter& prompter, System& system, std::function<void(HWND)> promptOwner)
    : config_(config), prompter_(prompter), system_(system), promptOwner_(std::move(promptOwner)) {}

void AppEditors::OpenScheduleEditor(HWND owner, ScheduleKind kind) {
    if (kind < ScheduleKind::MonitorMemory) {
        // The grid and advanced editors; the other kinds have none.
        if (kind == ScheduleKind::MultiRunningGeneral || kind == ScheduleKind::MultiRunningAdvanced)
            ReportMissingWindow(ScheduleName(kind));
        return;
    }
    MonitorDialog dialog(config_, prompter_, system_, kind);
    dialog.SetPromptOwner(promptOwner_);
    dialog.ShowModal(owner);
}

void AppEditors::OpenListEditor(HWND, ListKind list) { ReportMissingWindow(ListFileName(list)); }

void AppEditors::OpenSettings(HWND) { ReportMissingWindow(LoadText(Text::SettingsSection)); }

}  // namespace vlm
