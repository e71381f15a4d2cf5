#include "ui/shell/app_companions.h"

#include "core/config/text_table.h"
#include "ui/editors/monitor_dialog.h"
#include "ui/lists/list_editor_dialog.h"
#include "ui/settings/settings_dialog.h"

namespace vlm {

AppEditors::AppEditors(const EditorServices& services, PasswordWindows& passwords, FloatingWindow& floating,
                       SoundPlayer& sound)
    : services_(services), passwords_(passwords), floating_(floating), sound_(sound) {}

void AppEditors::OpenScheduleEditor(HWND owner, ScheduleKind kind) {
    if (kind < ScheduleKind::MonitorMemory) {
        // The grid and advanced editors; the other kinds have none.
        if (kind == ScheduleKind::MultiRunningGeneral || kind == ScheduleKind::MultiRunningAdvanced)
            ReportMissingWindow(ScheduleName(kind));
        return;
    }
    MonitorDialog dialog(services_.config, services_.prompter, services_.system, kind);
    dialog.SetPromptOwner(services_.promptOwner);
    dialog.ShowModal(owner);
}

void AppEditors::OpenListEditor(HWND owner, ListKind list) {
    ListEditorDialog dialog(services_.lists, services_.settings, services_.system, list);
    dialog.SetPromptOwner(services_.promptOwner);
    dialog.ShowModal(owner);
}

void AppEditors::OpenSettings(HWND owner, SettingsHost& host) {
    SettingsDialog dialog(
        {services_.config, services_.prompter, services_.system, services_.lists, services_.settings,
         services_.protection},
        {host, passwords_, floating_, sound_, [this](HWND from) { OpenListEditor(from, ListKind::BackgroundMusic); }});
    dialog.SetPromptOwner(services_.promptOwner);
    dialog.ShowModal(owner);
}

}  // namespace vlm
