// The configuration file on disk, through the platform's profile functions.
#pragma once

#include <string>

#include "platform/config_file.h"

namespace vlm {

class ProfileConfigFile : public ConfigFile {
public:
    // path must be absolute: a bare file name would land in the Windows folder.
    // writeFailure: the program's words before the path in the report of a failed write,
    // which is made once: the first write that fails is told, later ones are not.
    explicit ProfileConfigFile(std::string path, std::string writeFailure = {})
        : path_(std::move(path)), writeFailure_(std::move(writeFailure)) {}
    const std::string& path() const { return path_; }

protected:
    std::optional<std::string> Lookup(std::string_view section, std::string_view key) override;
    void Store(std::string_view section, std::string_view key, std::string_view value) override;
    void EraseSection(std::string_view section) override;

private:
    // Reports the first failed write (with GetLastError's reason); later ones add nothing.
    void reportWriteFailure();

    std::string path_;
    std::string writeFailure_;
    bool toldWriteFailure_ = false;
};

}  // namespace vlm
