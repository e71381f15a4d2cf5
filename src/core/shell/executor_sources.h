// What the executor's checks and actions read, from where the program keeps it: the item
// lists (or the running advanced entry's own), the reminder's section, and whether a lock
// password is set.
#pragma once

#include <functional>

#include "core/execution/executor.h"
#include "core/lists/item_list.h"
#include "platform/config_file.h"

namespace vlm {

class StoredExecutorSources : public ExecutorSources {
public:
    StoredExecutorSources(ListServices& lists, ConfigFile& config, std::function<bool()> lockPasswordSet)
        : lists_(lists), config_(config), lockPasswordSet_(std::move(lockPasswordSet)) {}

    bool LockPasswordSet() override { return lockPasswordSet_(); }
    ExecutorListContent LoadList(ExecutorList list) override;
    std::string ReminderText() override;
    bool ReminderPlaysSound() override;
    std::string ReminderSoundFile() override;

private:
    ListServices& lists_;
    ConfigFile& config_;
    std::function<bool()> lockPasswordSet_;
};

// The list an executor list is kept in.
ListKind ListKindOf(ExecutorList list);

}  // namespace vlm
