// The prompter seam: every message box and every modal window that core asks for, with
// the answer returned. Tests script the answers; nothing in a test blocks on a real box.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vlm {

enum class PromptIcon { Information, Question, Exclamation };

enum class PromptButtons { Ok, YesNo, OkCancel };

enum class PromptAnswer { Ok, Cancel, Yes, No };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message box with the program's title; returns the button pressed.
    virtual PromptAnswer Ask(const std::string& text, PromptIcon icon, PromptButtons buttons) = 0;

    void Inform(const std::string& text) { Ask(text, PromptIcon::Information, PromptButtons::Ok); }
    bool AskYesNo(const std::string& text, PromptIcon icon = PromptIcon::Information) {
        return Ask(text, icon, PromptButtons::YesNo) == PromptAnswer::Yes;
    }
};

}  // namespace vlm
