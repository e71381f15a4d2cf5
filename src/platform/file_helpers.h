// The shell's file helpers that core needs: silent copy, move, rename and delete, folder
// creation and shortcut targets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/memory_file_store.h"
#include "platform/system.h"

namespace vlm {

// The program's own numbering of the shell's file operations.
enum class FileOperation { Delete = 0, Copy = 1, Move = 2, Rename = 3 };

class FileHelpers {
public:
    virtual ~FileHelpers() = default;
    // Runs the operation without progress window, questions or recycle bin; the source may
    // be a file, a folder or a wildcard pattern, the target is ignored for Delete. True when
    // the shell reported success; false when it failed or the source matched nothing.
    virtual bool RunFileOperation(WindowHandle owner, FileOperation mode, const std::string& source,
                                  const std::string& target) = 0;
    // Creates every missing level of the folder path.
    virtual void MakeFolderPath(const std::string& path) = 0;
    // The target of a shortcut file; empty (after an error report) when it cannot be read.
    virtual std::string ShortcutTarget(const std::string& path) = 0;
};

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
