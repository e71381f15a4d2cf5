// File dialogs for tests: answers from a script.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_dialogs.h"

namespace vlm {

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
