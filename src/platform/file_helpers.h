// The shell's file helpers that core needs: silent copy, move, rename and delete, folder
// creation and shortcut targets.
#pragma once

#include <string>
#include <vector>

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

}  // namespace vlm
