#include "ui/shell/app_companions.h"

#include "core/config/text_table.h"
#include "ui/editors/advanced_editor_dialog.h"
#include "ui/editors/grid_editor_dialog.h"
#include "ui/editors/monitor_dialog.h"
#include "ui/lists/list_editor_dialog.h"
#include "ui/settings/settings_dialog.h"

namespace vlm {

AppEditors::AppEditors(const EditorServices& services, PasswordWindows& passwords, FloatingWindow& floating,
                       SoundPlayer& sound, ReminderWindows& reminders)
    : services_(services), passwords_(passwords), floating_(floating), sound_(sound), reminders_(reminders) {}

void AppEditors::OpenScheduleEditor(HWND owner, ScheduleKind kind) {
    switch (kind) {
        case ScheduleKind::MultiRunningGeneral: {
            GridEditorDialog dialog(services_.config);
            dialog.SetPromptOwner(services_.promptOwner);
            dialog.ShowModal(owner);
            return;
        }
        case ScheduleKind::MultiRunningAdvanced: {
            AdvancedEditorDialog dialog(services_.lists, services_.clock, services_.settings,
                                        [this](HWND editor, TaskKind task) { openEntrySettings(editor, task); });
            dialog.SetPromptOwner(services_.promptOwner);
            dialog.ShowModal(owner);
            return;
        }
        case ScheduleKind::MonitorMemory:
        case ScheduleKind::MonitorCpu:
        case ScheduleKind::MonitorNetwork:
        case ScheduleKind::MonitorProgram: {
            MonitorDialog dialog(services_.config, services_.prompter, services_.system, kind);
            dialog.SetPromptOwner(services_.promptOwner);
            dialog.ShowModal(owner);
            return;
        }
        default: return;  // the other kinds have no editor
    }
}

void AppEditors::openEntrySettings(HWND owner, TaskKind kind) {
    // PerEntryDataActive is set around this call: the windows work on the entry's settings.
    switch (kind) {
        case TaskKind::Lock: OpenListEditor(owner, ListKind::LockPictures); break;
        case TaskKind::CloseProgram: OpenListEditor(owner, ListKind::ClosePrograms); break;
        case TaskKind::OpenFile: OpenListEditor(owner, ListKind::OpenFiles); break;
        case TaskKind::Reminder: reminders_.OpenSetup(owner); break;
        default: break;
    }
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
