// frmMm, the set-password dialog, and FrmDl, the log-on prompt: what they show and what
// their buttons do.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/app_settings.h"
#include "core/config/text_table.h"
#include "core/security/lock_screen.h"
#include "core/security/password_store.h"
#include "platform/prompter.h"

namespace vlm {

// The set-password dialog's three uses.
enum class PasswordDialogMode { LockPassword = 1, AutoLogon = 2, StartupPassword = 3 };

// What the dialog shows in a mode: the labels of its three boxes (top to bottom), the red
// note above them (empty: none) and whether the first box shows its text.
struct SetPasswordForm {
    std::array<Text, 3> labels;
    std::string note;
    bool firstBoxInClear = false;
};
SetPasswordForm SetPasswordFormFor(PasswordDialogMode mode);

class SetPasswordModel {
public:
    // settings: where the automatic log-on's user name and password go (mode 2), in memory;
    // they reach the configuration file and Windows when the settings are confirmed.
    // keyFor: the key that types a character on the keyboard layout (see
    // FirstCharacterNotTypableOnLock); a new lock password that the lock screen could not
    // take is refused. Without it, nothing is refused for that reason.
    SetPasswordModel(PasswordDialogMode mode, PasswordStore& store, AppSettings& settings, Prompter& prompter,
                     std::function<std::optional<KeyStroke>(char)> keyFor = {});

    // "&Ok" or "&Apply" with the three boxes' texts: true when the change was made ("&Ok" then
    // closes the dialog); otherwise the user was told why and the dialog stays.
    bool Submit(std::string_view first, std::string_view second, std::string_view third);

    PasswordDialogMode mode() const { return mode_; }

private:
    PasswordDialogMode mode_;
    PasswordStore& store_;
    AppSettings& settings_;
    Prompter& prompter_;
    std::function<std::optional<KeyStroke>(char)> keyFor_;
};

// FrmDl's "&Logon": true when typed is the start-up password; otherwise the user is told and
// may try again, as often as they like.
bool TryLogOn(PasswordStore& store, Prompter& prompter, std::string_view typed);

}  // namespace vlm
