#include "core/security/set_password.h"

namespace vlm {

SetPasswordForm SetPasswordFormFor(PasswordDialogMode mode) {
    switch (mode) {
        case PasswordDialogMode::LockPassword:
            return {{Text::LabelOldPassword, Text::LabelNewPassword, Text::LabelConfirmPassword},
                    LoadText(Text::NoteInitialPassword) + LoadText(Text::NoteChangeLockPassword),
                    false};
        case PasswordDialogMode::AutoLogon:
            return {{Text::LabelUsername, Text::LabelPassword, Text::LabelConfirmPassword}, "", true};
        case PasswordDialogMode::StartupPassword:
            return {{Text::LabelOldPassword, Text::LabelNewPassword, Text::LabelConfirmPassword},
                    LoadText(Text::NoteInitialPassword),
                    false};
    }
    return {};
}

SetPasswordModel::SetPasswordModel(PasswordDialogMode mode, PasswordStore& store, AppSettings& settings,
                                   Prompter& prompter)
    : mode_(mode), store_(store), settings_(settings), prompter_(prompter) {}

bool SetPasswordModel::Submit(std::string_view first, std::string_view second, std::string_view third) {
    if (mode_ == PasswordDialogMode::AutoLogon) {
        if (third != second) {
            prompter_.Inform(LoadText(Text::PasswordsDoNotMatch));
            return false;
        }
        settings_.AutoLogonUser = std::string(first);
        settings_.AutoLogonPassword = std::string(second);
        return true;
    }
    const StoredPassword which =
        mode_ == PasswordDialogMode::LockPassword ? StoredPassword::Lock : StoredPassword::Startup;
    if (!store_.Matches(which, first)) {
        prompter_.Inform(LoadText(Text::OldPasswordIncorrect));
        return false;
    }
    if (third != second) {
        prompter_.Inform(LoadText(Text::PasswordsDoNotMatch));
        return false;
    }
    // A password that could not be stored is reported as such, never as changed.
    if (!store_.Write(which, second)) return false;
    prompter_.Inform(LoadText(Text::PasswordChanged));
    return true;
}

bool TryLogOn(PasswordStore& store, Prompter& prompter, std::string_view typed) {
    if (store.Matches(StoredPassword::Startup, typed)) return true;
    prompter.Inform(LoadText(Text::PasswordIncorrect));
    return false;
}

}  // namespace vlm
