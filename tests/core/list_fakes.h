// The fakes behind ListServices: list files, folders, questions and dialogs in memory, the
// program folder C:\App\.
#pragma once

#include "core/lists/item_list.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm {

struct FakeListServices {
    FakeListServices() { helpers.store = &files; }
    FakeListServices(const FakeListServices&) = delete;
    FakeListServices& operator=(const FakeListServices&) = delete;

    MemoryFileStore files;
    ScriptedPrompter prompter;
    MemoryConfigFile config;
    FakeFileHelpers helpers;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
    ListServices lists{files, prompter, config, helpers, dialogs, perEntry, "C:\\App\\", ansi};
};

}  // namespace vlm
