// The frame of the program's dialogs: a fixed window without minimise and maximise buttons,
// centred on its owner's screen, owned (so not in the taskbar), with the dialog manager's
// keyboard handling (Tab, access keys, Enter for the default button, Esc for Cancel). Its
// controls are built in code and laid out in 96-DPI units scaled to the window's DPI.
//
// A dialog runs modally for the user; tests may create it modeless and drive it by messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "ui/common/window.h"

namespace vlm {

class Dialog : public Window {
public:
    // unanswered: what the dialog decided when it closes without an answer of its own.
    explicit Dialog(int unanswered = 0) : unanswered_(unanswered) { isDialog_ = true; }

    // Shows the dialog modally and returns, when it has closed, what it decided.
    int ShowModal(HWND owner);
    // What the dialog decided (a modeless one too): the result it was closed with.
    int Result() const { return result_; }
    // Creates and shows the dialog without a modal loop of its own; Close destroys it.
    HWND CreateModeless(HWND owner);

    // Message boxes asked for while the dialog is open belong to it: called with the dialog
    // when it opens and with its owner again when it closes.
    void SetPromptOwner(std::function<void(HWND)> setOwner) { promptOwner_ = std::move(setOwner); }

protected:
    virtual std::string Caption() const = 0;

    // Ends the dialog: the modal loop returns, or the modeless window is destroyed; without
    // a result the dialog decided nothing.
    void Close();
    void Close(int result);
    bool closing() const { return closing_; }
    HWND owner() const { return owner_; }

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND createFromTemplate(HWND owner, bool modal);
    void centre();

    int unanswered_;
    int result_ = unanswered_;
    HWND owner_ = nullptr;
    bool modal_ = false;
    bool closing_ = false;
    std::function<void(HWND)> promptOwner_;
};

}  // namespace vlm
