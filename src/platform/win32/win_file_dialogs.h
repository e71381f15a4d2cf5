// The platform's open and save dialogs (comdlg32).
#pragma once

#include "platform/file_dialogs.h"

namespace vlm {

class WinFileDialogs : public FileDialogs {
public:
    std::optional<std::string> Show(const FileDialogRequest& request) override;
};

}  // namespace vlm
