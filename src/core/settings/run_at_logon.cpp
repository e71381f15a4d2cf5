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

void ApplyRunAtLogon(Registry& registry, bool on, const std::string& appDir, const std::string& baseName) {
    const std::string key = LoadText(Text::RunKeyPath);
    const std::string command = RunCommand(appDir, baseName);
    // The machine-wide value would start the program for every account, and twice for this
    // one; without the right to remove it, it stays.
    const auto machine = registry.ReadText(RegistryRoot::LocalMachine, key, baseName);
    if (machine && EqualsNoCase(*machine, command)) registry.DeleteValue(RegistryRoot::LocalMachine, key, baseName);

    const auto current = registry.ReadText(RegistryRoot::CurrentUser, key, baseName);
    RegistryStatus status;
    if (on && current != command)
        status = registry.WriteText(RegistryRoot::CurrentUser, key, baseName, command);
    else if (!on && current)
        status = registry.DeleteValue(RegistryRoot::CurrentUser, key, baseName);
    if (!status) ReportError(FormatText(LoadText(Text::RunAtLogonNotSaved), {status.error}));
}

}  // namespace vlm
