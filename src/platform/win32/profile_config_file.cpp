#include "platform/win32/profile_config_file.h"

#include <windows.h>

#include "platform/win32/win_error.h"

namespace vlm {

namespace {
// A default no stored value can have, to tell a missing key from an empty one.
constexpr char kMissing[] = "\x01\x02<missing>\x02\x01";
}  // namespace

std::optional<std::string> ProfileConfigFile::Lookup(std::string_view section, std::string_view key) {
    const std::string sectionName(section), keyName(key);
    // A value that fills the buffer may have been cut: read again with twice the room until
    // the whole value fits.
    std::string value(1024, '\0');
    for (;;) {
        DWORD n = GetPrivateProfileStringA(sectionName.c_str(), keyName.c_str(), kMissing, value.data(),
                                           static_cast<DWORD>(value.size()), path_.c_str());
        if (n + 1 < value.size() || value.size() >= (1u << 30)) {
            value.resize(n);
            break;
        }
        value.resize(value.size() * 2);
    }
    if (value == kMissing) return std::nullopt;
    return value;  // already trimmed and unquoted by the profile functions
}

void ProfileConfigFile::Store(std::string_view section, std::string_view key, std::string_view value) {
    if (!WritePrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str(),
                                    path_.c_str()))
        reportWriteFailure();
}

void ProfileConfigFile::EraseSection(std::string_view section) {
    if (!WritePrivateProfileStringA(std::string(section).c_str(), nullptr, nullptr, path_.c_str()))
        reportWriteFailure();
}

void ProfileConfigFile::reportWriteFailure() {
    // A file that cannot be written refuses every value of a save alike: one message says
    // so, instead of one per value.
    if (toldWriteFailure_) return;
    toldWriteFailure_ = true;
    ReportLastError((writeFailure_.empty() ? path_ : writeFailure_ + " " + path_).c_str());
}

}  // namespace vlm
