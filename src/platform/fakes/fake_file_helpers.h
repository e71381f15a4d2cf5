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
        if (it == store->files.end() && mode == FileOperation::Delete) return deleteFolder(source);
        if (it == store->files.end()) return false;
        if (mode != FileOperation::Delete) store->files[target] = it->second;
        if (mode != FileOperation::Copy) store->files.erase(source);
        return true;
    }
    void MakeFolderPath(const std::string& path) override { foldersMade.push_back(path); }
    // A folder goes with everything in it.
    bool deleteFolder(const std::string& folder) {
        const std::string prefix = folder + "\\";
        bool any = false;
        for (auto it = store->files.begin(); it != store->files.end();) {
            if (it->first.size() > prefix.size() &&
                MemoryFileStore::NoCaseLess{}(it->first.substr(0, prefix.size()), prefix) == false &&
                MemoryFileStore::NoCaseLess{}(prefix, it->first.substr(0, prefix.size())) == false) {
                it = store->files.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        return any;
    }
    std::string ShortcutTarget(const std::string& path) override {
        auto it = shortcuts.find(path);
        return it == shortcuts.end() ? std::string() : it->second;
    }
};

}  // namespace vlm
