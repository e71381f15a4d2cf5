#include "core/security/auto_logon.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

AutoLogonNames WinlogonNames() {
    return {LoadText(Text::WinlogonKeyPath), LoadText(Text::ValueAutoAdminLogon), LoadText(Text::ValueForceAutoLogon),
            LoadText(Text::ValueDefaultUserName), LoadText(Text::ValueDefaultPassword)};
}

void ApplyAutoLogon(System& system, const AppSettings& settings) {
    const AutoLogonNames names = WinlogonNames();
    if (settings.Flag(SettingsFlag::AutoLogon)) {
        const std::string failure = system.SetAutoLogon(names, settings.AutoLogonUser, settings.AutoLogonPassword);
        if (!failure.empty()) ReportError(FormatText(LoadText(Text::AutoLogonNotSet), {failure}));
    } else if (system.AutoLogonConfigured(names)) {
        const std::string failure = system.ClearAutoLogon(names);
        if (!failure.empty()) ReportError(FormatText(LoadText(Text::AutoLogonNotCleared), {failure}));
    }
}

void ApplyStartupProtection(PasswordStore& store, const AppSettings& settings) {
    store.SetProtection(settings.Flag(SettingsFlag::PasswordAtStartup));
}

}  // namespace vlm
