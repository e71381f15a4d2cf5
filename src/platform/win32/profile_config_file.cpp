#include "platform/win32/profile_config_file.h"

#include <windows.h>

#include <utility>

#include "base/errors.h"

#include "platform/win32/win_error.h"

namespace vlm {

namespace {
// A default no stored value can have, to tell a missing key from an empty one.
constexpr char kMissing[] = "\x01\x02<missing>\x02\x01";
}  // namespace

std::optional<std::string> ProfileConfigFile::Lookup(std::string_view section, std::string_view key) {
    // The values of an open save are not on disk yet.
    if (pending_) {
        const std::optional<std::string> raw = FindProfileValue(*pending_, section, key);
        if (!raw) return std::nullopt;
        return NormaliseProfileValue(*raw);
    }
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
    change([&](const std::string& text) { return SetProfileValue(text, section, key, value); });
}

void ProfileConfigFile::EraseSection(std::string_view section) {
    change([&](const std::string& text) { return RemoveProfileSection(text, section); });
}

void ProfileConfigFile::BeginSave() { ++saves_; }

void ProfileConfigFile::EndSave() {
    if (saves_ > 0 && --saves_ == 0 && pending_) write(*std::exchange(pending_, std::nullopt));
}

void ProfileConfigFile::change(const std::function<std::string(const std::string&)>& edit) {
    std::string text;
    if (pending_) {
        text = *pending_;
    } else if (store_.Exists(path_)) {
        // A file that cannot be read is not replaced by what little this change knows.
        if (FileStatus read = store_.Read(path_, text); !read) return reportWriteFailure(read.error);
    }
    text = edit(text);
    if (saves_ > 0)
        pending_ = std::move(text);
    else
        write(text);
}

void ProfileConfigFile::write(const std::string& text) {
    if (FileStatus written = store_.Write(path_, text); !written) reportWriteFailure(written.error);
}

void ProfileConfigFile::reportWriteFailure(const std::string& reason) {
    // A file that cannot be written refuses every value of a save alike: one message says
    // so, instead of one per value.
    if (toldWriteFailure_) return;
    toldWriteFailure_ = true;
    ReportError((writeFailure_.empty() ? path_ : writeFailure_ + " " + path_) + ": " + reason);
}

}  // namespace vlm
