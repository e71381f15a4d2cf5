// The prompter for tests: answers from a script and records every question.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace vlm {

// Answers from a script, records every question.
class ScriptedPrompter : public Prompter {
public:
    struct Question {
        std::string text;
        PromptIcon icon;
        PromptButtons buttons;
    };
    std::vector<Question> asked;
    std::deque<PromptAnswer> answers;  // used in order; when empty: Ok, or No for Yes/No
    std::function<void()> whileOpen;   // what happens while a box is open (timers, hotkeys)

    PromptAnswer Ask(const std::string& text, PromptIcon icon, PromptButtons buttons) override {
        asked.push_back({text, icon, buttons});
        if (whileOpen) whileOpen();
        if (!answers.empty()) {
            PromptAnswer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == PromptButtons::YesNo      ? PromptAnswer::No
               : buttons == PromptButtons::OkCancel ? PromptAnswer::Cancel
                                                    : PromptAnswer::Ok;
    }
};

}  // namespace vlm
