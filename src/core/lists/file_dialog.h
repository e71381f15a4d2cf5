// ShowFileDialog: the open and save dialogs with the program's filter texts, and the
// rules that turn a filter text into the dialog's filters and its buffer into full paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_dialogs.h"

namespace vlm {


enum class FileDialogMode { Open, OpenMultiple, Save };

struct FileDialogResult {
    bool ok = false;
    std::vector<std::string> paths;
};

// "desc|patterns|desc|patterns" as pairs; a description without patterns is dropped.
std::vector<FileFilter> ParseFilterText(std::string_view text);

// With resolveShortcuts off the dialog returns a chosen shortcut as the ".lnk" path itself.
unsigned FileDialogFlags(FileDialogMode mode, bool resolveShortcuts);

// The paths in a dialog buffer: one path, or with multiple selection the folder followed by
// NUL-separated names, each made a full path unless it already holds a backslash.
std::vector<std::string> SplitDialogBuffer(std::string_view buffer, bool multiple);

FileDialogResult ShowFileDialog(FileDialogs& dialogs, WindowHandle owner, FileDialogMode mode,
                                std::string_view filterText, bool resolveShortcuts);

}  // namespace vlm
