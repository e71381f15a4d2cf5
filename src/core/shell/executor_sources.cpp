#include "core/shell/executor_sources.h"

#include "core/config/config_store.h"

namespace vlm {

ListKind ListKindOf(ExecutorList list) {
    return list == ExecutorList::ClosePrograms ? ListKind::ClosePrograms : ListKind::OpenFiles;
}

ExecutorListContent StoredExecutorSources::LoadList(ExecutorList list) {
    const ItemList loaded = LoadListForUse(lists_, ListKindOf(list)).list;
    return {static_cast<int>(loaded.size()), loaded.CheckedTexts()};
}

std::string StoredExecutorSources::ReminderText() { return SplitLines(ReadText(config_, ConfigKey::ReminderText)); }

// "Play sound" is the second of the reminder's three boxes.
bool StoredExecutorSources::ReminderPlaysSound() {
    auto boxes = ReadPacked(config_, ConfigKey::ReminderCheckBox);
    return boxes.size() > 1 && boxes[1].value_or(0) == 1;
}

std::string StoredExecutorSources::ReminderSoundFile() { return ReadText(config_, ConfigKey::ReminderSound); }

}  // namespace vlm
