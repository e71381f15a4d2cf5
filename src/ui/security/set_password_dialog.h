// frmMm, "Set password": the lock password (mode 1), the automatic log-on's user name and
// password (mode 2) or the start-up password (mode 3), in three boxes under a red note; the
// rules are SetPasswordModel's.
#pragma once

#include "core/security/set_password.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"

namespace vlm {

class SetPasswordDialog : public Dialog {
public:
    SetPasswordDialog(PasswordDialogMode mode, PasswordStore& store, AppSettings& settings, Prompter& prompter);
    ~SetPasswordDialog() override;

    // The controls, for tests: box 0-2 top to bottom.
    static int BoxId(int box);
    static int ApplyId();

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    bool submit();

    SetPasswordModel model_;
    SetPasswordForm form_;
    ToolTip tips_;
};

}  // namespace vlm
