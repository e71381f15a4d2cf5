#include "core/settings/run_at_logon.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

std::string RunCommand(const std::string& appDir, const std::string& baseName) {
    std::string path = appDir + baseName;
    const std::string extension = LoadText(Text::ExeExtension);
    const bool hasExtension =
        path.size() >= extension.size() && EqualsNoCase(path.substr(path.size() - extension.size()), extension);
    if (!hasExtension) path += extension;
    return "\"" + path + "\"";
}

void ApplyRunAtLogon(System& system, bool on, const std::string& appDir, const std::string& baseName) {
    const std::string key = LoadText(Text::RunKeyPath);
    const std::string command = RunCommand(appDir, baseName);
    // The machine-wide value would start the program for every account, and twice for this
    // one; without the right to remove it, it stays.
    const auto machine = system.ReadRegistryText(RegistryRoot::LocalMachine, key, baseName);
    if (machine && EqualsNoCase(*machine, command))
        system.DeleteRegistryValue(RegistryRoot::LocalMachine, key, baseName);

    const auto current = system.ReadRegistryText(RegistryRoot::CurrentUser, key, baseName);
    std::string error;
    if (on && current != command)
        error = system.WriteRegistryText(RegistryRoot::CurrentUser, key, baseName, command);
    else if (!on && current)
        error = system.DeleteRegistryValue(RegistryRoot::CurrentUser, key, baseName);
    if (!error.empty()) ReportError(FormatText(LoadText(Text::RunAtLogonNotSaved), {error}));
}

}  // namespace vlm
