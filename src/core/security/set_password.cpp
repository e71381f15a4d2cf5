#include "core/security/set_password.h"

#include "base/text_util.h"
#include "core/security/lock_screen.h"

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
                                   Prompter& prompter, std::function<std::optional<KeyStroke>(char)> keyFor)
    : mode_(mode), store_(store), settings_(settings), prompter_(prompter), keyFor_(std::move(keyFor)) {}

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
    // The lock password must be one the lock screen's keyboard filter lets through.
    if (which == StoredPassword::Lock && keyFor_) {
        if (auto c = FirstCharacterNotTypableOnLock(second, keyFor_)) {
            prompter_.Inform(FormatText(LoadText(Text::PasswordNotTypableOnLock), {std::string(1, *c)}));
            return false;
        }
    }
    // A password that could not be stored is reported as such, never as changed.
    if (!store_.Write(which, second)) return false;
    prompter_.Inform(LoadText(Text::PasswordChanged));
    return true;
}

bool TryLogOn(PasswordStore& store, Prompter& prompter, std::string_view typed) {
    if (store.Damaged(StoredPassword::Startup)) {
        prompter.Inform(PasswordStore::DamagedMessage(StoredPassword::Startup));
        return false;
    }
    if (store.Matches(StoredPassword::Startup, typed)) return true;
    prompter.Inform(LoadText(Text::PasswordIncorrect));
    return false;
}

}  // namespace vlm
