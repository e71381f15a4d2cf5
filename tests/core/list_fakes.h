// The item lists' services over test doubles: files and configuration in memory, scripted
// prompts and file dialogs, the program folder C:\App\.
#pragma once

#include "core/lists/item_list.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {

struct ListFakes {
    ListFakes() { helpers.store = &files; }
    ListFakes(const ListFakes&) = delete;
    ListFakes& operator=(const ListFakes&) = delete;

    MemoryFileStore files;
    ScriptedPrompter prompter;
    MemoryConfigFile config;
    FakeFileHelpers helpers;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
    ListServices lists{files, prompter, config, helpers, dialogs, perEntry, "C:\\App\\", ansi};
};

// The same, by the name the calendar's tests use.
using FakeListServices = ListFakes;

}  // namespace vlm
