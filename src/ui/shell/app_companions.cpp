#include "ui/shell/app_companions.h"

#include "core/config/text_table.h"
#include "ui/editors/advanced_editor_dialog.h"
#include "ui/editors/grid_editor_dialog.h"
#include "ui/editors/monitor_dialog.h"

namespace vlm {

AppEditors::AppEditors(const EditorServices& services, ReminderWindows& reminders,
                       std::function<void(HWND)> promptOwner)
    : services_(services), reminders_(reminders), promptOwner_(std::move(promptOwner)) {}

void AppEditors::OpenScheduleEditor(HWND owner, ScheduleKind kind) {
    switch (kind) {
        case ScheduleKind::MultiRunningGeneral: {
            GridEditorDialog dialog(services_.config);
            dialog.SetPromptOwner(promptOwner_);
            dialog.ShowModal(owner);
            return;
        }
        case ScheduleKind::MultiRunningAdvanced: {
            AdvancedEditorDialog dialog(services_.lists, services_.clock, services_.settings,
                                        [this](HWND editor, TaskKind task) { openEntrySettings(editor, task); });
            dialog.SetPromptOwner(promptOwner_);
            dialog.ShowModal(owner);
            return;
        }
        case ScheduleKind::MonitorMemory:
        case ScheduleKind::MonitorCpu:
        case ScheduleKind::MonitorNetwork:
        case ScheduleKind::MonitorProgram: {
            MonitorDialog dialog(services_.config, services_.prompter, services_.system, kind);
            dialog.SetPromptOwner(promptOwner_);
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

void AppEditors::OpenListEditor(HWND, ListKind list) { ReportMissingWindow(ListFileName(list)); }

void AppEditors::OpenSettings(HWND) { ReportMissingWindow(LoadText(Text::SettingsSection)); }

}  // namespace vlm
