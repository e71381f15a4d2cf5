// The prompter as message boxes with the program's title, owned by the main window.
#pragma once

#include <windows.h>

#include "platform/prompter.h"

namespace vlm {

class MessageBoxPrompter : public Prompter {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    PromptAnswer Ask(const std::string& text, PromptIcon icon, PromptButtons buttons) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace vlm
