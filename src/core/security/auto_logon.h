// The settings' last steps on the system: Windows' automatic log-on and the start-up
// protection flag.
#pragma once

#include "core/config/app_settings.h"
#include "core/security/password_store.h"
#include "platform/system.h"

namespace vlm {

// The names of Windows' automatic log-on values.
AutoLogonNames WinlogonNames();

// On: Windows logs AutoLogonUser on by itself, its password kept as the system's protected
// secret. Off: turned off where it had been set (AutoAdminLogon other than "0"), the password
// removed. A refusal (no administrator rights) is reported.
void ApplyAutoLogon(System& system, const AppSettings& settings);

// The start-up prompt's flag created or deleted as PasswordAtStartup says.
void ApplyStartupProtection(PasswordStore& store, const AppSettings& settings);

}  // namespace vlm
