// FrmDl, "Velmora Logon": asked at start-up, before the main window shows, while start-up
// protection is on. Tries are unlimited; "&Cancel" ends the program.
#pragma once

#include "core/security/set_password.h"
#include "ui/common/dialog.h"

namespace vlm {

class LogonDialog : public Dialog {
public:
    LogonDialog(PasswordStore& store, Prompter& prompter) : store_(store), prompter_(prompter) {}
    ~LogonDialog() override;

    // Modal, on top of every window: true once the right password was typed, false for
    // "&Cancel" (or Esc).
    bool Ask();

    static int BoxId();

private:
    std::string Caption() const override { return LoadText(Text::LogonTitle); }
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;

    PasswordStore& store_;
    Prompter& prompter_;
};

}  // namespace vlm
