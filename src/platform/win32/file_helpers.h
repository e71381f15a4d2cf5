// The shell's file helpers: silent file operations, folder paths and shortcut targets.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/file_helpers.h"

namespace vlm {

// SHFileOperationA without progress window, questions or recycle bin. False when the shell
// failed, and, without calling the shell, when the source (a file, a folder or a wildcard
// pattern) matches nothing.
bool RunFileOperation(HWND owner, FileOperation mode, const std::string& source, const std::string& target);
// Creates every missing level of the folder path; existing levels are left alone.
void MakeFolderPath(const std::string& path);
// The target of a shortcut file, read with IShellLinkA; nullopt with the reason in error
// when the shortcut cannot be read.
std::optional<std::string> ReadShortcutTarget(const std::string& path, std::string* error = nullptr);
// The same, reporting a failure and returning the empty text.
std::string ShortcutTarget(const std::string& path);

class WinFileHelpers : public FileHelpers {
public:
    bool RunFileOperation(WindowHandle owner, FileOperation mode, const std::string& source,
                          const std::string& target) override {
        return vlm::RunFileOperation(reinterpret_cast<HWND>(owner), mode, source, target);
    }
    void MakeFolderPath(const std::string& path) override { vlm::MakeFolderPath(path); }
    std::string ShortcutTarget(const std::string& path) override { return vlm::ShortcutTarget(path); }
};

}  // namespace vlm
