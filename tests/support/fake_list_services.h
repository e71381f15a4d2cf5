// The item lists' services over test doubles: list files and configuration in memory,
// scripted answers and file dialogs, shortcuts from a table, Latin-1 as the ANSI code page.
#pragma once

#include <string>

#include "core/lists/item_list.h"
#include "core/lists/per_entry.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/latin1_code_page.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_file_store.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"

namespace vlm::test {

struct FakeListServices {
    // appDir: where the list files are looked for; ends in a backslash.
    explicit FakeListServices(std::string appDir = "C:\\App\\")
        : lists{files, prompter, config, helpers, dialogs, perEntry, std::move(appDir), ansi} {
        helpers.store = &files;
    }
    FakeListServices(const FakeListServices&) = delete;
    FakeListServices& operator=(const FakeListServices&) = delete;

    MemoryFileStore files;
    ScriptedPrompter prompter;
    MemoryConfigFile config;
    FakeFileHelpers helpers;
    ScriptedFileDialogs dialogs;
    PerEntryState perEntry;
    Latin1CodePage ansi;
    ListServices lists;
};

}  // namespace vlm::test
