// The file dialog seam: the platform's open and save dialogs. Core prepares the request
// and interprets the returned buffer; tests script the buffers, so no test ever waits on a
// real dialog.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace vlm {

struct FileFilter {
    std::string description;
    std::string patterns;  // "*.bmp;*.dib"
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The dialog flags the program uses (values of the platform's OFN_* constants).
namespace ofn {
inline constexpr unsigned kOverwritePrompt = 0x2;
inline constexpr unsigned kHideReadOnly = 0x4;
inline constexpr unsigned kAllowMultiSelect = 0x200;
inline constexpr unsigned kPathMustExist = 0x800;
inline constexpr unsigned kFileMustExist = 0x1000;
inline constexpr unsigned kExplorer = 0x80000;
inline constexpr unsigned kNoDereferenceLinks = 0x100000;
inline constexpr unsigned kLongNames = 0x200000;
}  // namespace ofn

struct FileDialogRequest {
    WindowHandle owner = 0;
    bool save = false;
    std::vector<FileFilter> filters;
    unsigned flags = 0;  // the dialog's OFN_* flags
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Shows the dialog with the first filter selected. Returns the file buffer as the dialog
    // filled it (up to and including its terminating NUL characters), or nullopt when the
    // user cancelled or the dialog failed.
    virtual std::optional<std::string> Show(const FileDialogRequest& request) = 0;
};

}  // namespace vlm
