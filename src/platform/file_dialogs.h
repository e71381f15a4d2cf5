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

// Answers from a script (nullopt = cancelled), records every request.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::vector<FileDialogRequest> shown;
    std::deque<std::optional<std::string>> answers;  // used in order; when empty: cancelled

    std::optional<std::string> Show(const FileDialogRequest& request) override {
        shown.push_back(request);
        if (answers.empty()) return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

}  // namespace vlm
