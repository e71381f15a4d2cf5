// Drives a modal dialog that the test's own thread shows: while the modal loop runs, a
// thread timer finds the dialog and runs the script's steps on it, one per tick, so the
// dialog can act on each before the next. A dialog still open after the last step, or after
// about nine seconds, is cancelled: no test ever hangs on a modal window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "support/wait.h"

namespace vlm::test {

// The visible dialog of the calling thread with that caption (any caption when empty).
inline HWND FindThreadDialog(const std::string& caption = "") {
    struct Search {
        const std::string* caption;
        HWND found = nullptr;
    } search{&caption};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            char cls[16] = {}, text[256] = {};
            GetClassNameA(w, cls, sizeof cls);
            GetWindowTextA(w, text, sizeof text);
            if (std::string(cls) != "#32770" || !IsWindowVisible(w)) return TRUE;
            if (!s->caption->empty() && *s->caption != text) return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Lets pending messages be handled, with the dialog manager's keys for a dialog that is not
// modal. A test that waits for something uses WaitFor (support/wait.h).
inline void PumpDialog(HWND dialog) { HandlePending(dialog); }

class DialogScript {
public:
    using Step = std::function<void(HWND dialog)>;
    // caption: the dialog to wait for (empty: the first dialog of the thread).
    explicit DialogScript(std::vector<Step> steps, std::string caption = "")
        : steps_(std::move(steps)), caption_(std::move(caption)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 150, &DialogScript::tick);
    }
    ~DialogScript() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Every step ran.
    bool finished() const { return next_ == steps_.size(); }

    // Types text into a file dialog's name box and presses Open or Save.
    static void Enter(HWND dialog, const std::string& text) {
        for (int id : {0x47c, 0x480}) SetDlgItemTextA(dialog, id, text.c_str());
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogScript* self = current_;
        // A step that lets messages through is not interrupted by the next one.
        if (!self || self->inStep_) return;
        HWND dialog = FindThreadDialog(self->caption_);
        if (!dialog) return;
        if (++self->ticks_ > 60 || self->finished()) {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        self->inStep_ = true;
        self->steps_[self->next_++](dialog);
        self->inStep_ = false;
    }

    static inline DialogScript* current_ = nullptr;
    std::vector<Step> steps_;
    std::string caption_;
    size_t next_ = 0;
    int ticks_ = 0;
    bool inStep_ = false;
    UINT_PTR timer_ = 0;
};

}  // namespace vlm::test
