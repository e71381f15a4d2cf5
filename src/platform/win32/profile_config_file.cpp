#include "platform/win32/profile_config_file.h"

#include <windows.h>

#include "platform/win32/win_error.h"

namespace vlm {

namespace {
// A default no stored value can have, to tell a missing key from an empty one.
constexpr char kMissing[] = "\x01\x02<missing>\x02\x01";
}  // namespace

std::optional<std::string> ProfileConfigFile::Lookup(std::string_view section, std::string_view key) {
    char buffer[kMaxValueLength + 1];
    DWORD n = GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), kMissing,
                                       buffer, sizeof buffer, path_.c_str());
    std::string value(buffer, n);
    if (value == kMissing) return std::nullopt;
    return value;  // already trimmed and unquoted by the profile functions
}

void ProfileConfigFile::Store(std::string_view section, std::string_view key, std::string_view value) {
    if (!WritePrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                    std::string(value).c_str(), path_.c_str()))
        ReportLastError(("Cannot write the configuration file " + path_).c_str());
}

void ProfileConfigFile::EraseSection(std::string_view section) {
    if (!WritePrivateProfileStringA(std::string(section).c_str(), nullptr, nullptr, path_.c_str()))
        ReportLastError(("Cannot write the configuration file " + path_).c_str());
}

}  // namespace vlm
