// File helpers for tests.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/file_helpers.h"
#include "platform/fakes/memory_file_store.h"

namespace vlm {

// A stand-in for tests: records every call; file operations act on a MemoryFileStore when
// one is attached (single files, no wildcards), shortcuts come from a table.
class FakeFileHelpers : public FileHelpers {
public:
    struct Operation {
        FileOperation mode;
        std::string source, target;
        friend bool operator==(const Operation&, const Operation&) = default;
    };
    std::vector<Operation> operations;
    std::vector<std::string> foldersMade;
    std::map<std::string, std::string> shortcuts;  // .lnk path -> target
    MemoryFileStore* store = nullptr;

    bool RunFileOperation(WindowHandle, FileOperation mode, const std::string& source,
                          const std::string& target) override {
        operations.push_back({mode, source, target});
        if (!store) return true;
        auto it = store->files.find(source);
        if (it == store->files.end()) return false;
        if (mode != FileOperation::Delete) store->files[target] = it->second;
        if (mode != FileOperation::Copy) store->files.erase(source);
        return true;
    }
    void MakeFolderPath(const std::string& path) override { foldersMade.push_back(path); }
    std::string ShortcutTarget(const std::string& path) override {
        auto it = shortcuts.find(path);
        return it == shortcuts.end() ? std::string() : it->second;
    }
};

}  // namespace vlm
