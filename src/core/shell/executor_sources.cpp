#include "core/shell/executor_sources.h"

#include "core/execution/reminder_message.h"

namespace vlm {

ListKind ListKindOf(ExecutorList list) {
    return list == ExecutorList::ClosePrograms ? ListKind::ClosePrograms : ListKind::OpenFiles;
}

ExecutorListContent StoredExecutorSources::LoadList(ExecutorList list) {
    const ItemList loaded = LoadListForUse(lists_, ListKindOf(list)).list;
    return {static_cast<int>(loaded.size()), loaded.CheckedTexts()};
}

// The reminder as its setup window would load it: an advanced entry's own while one runs.
std::string StoredExecutorSources::ReminderText() { return LoadReminderSettings(config_, lists_.perEntry).message; }
bool StoredExecutorSources::ReminderPlaysSound() { return LoadReminderSettings(config_, lists_.perEntry).playSound; }
std::string StoredExecutorSources::ReminderSoundFile() {
    return LoadReminderSettings(config_, lists_.perEntry).soundFile;
}

}  // namespace vlm
