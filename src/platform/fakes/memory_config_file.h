// An in-memory configuration file for tests: sections and keys compare without regard to
// case, values read back as the profile functions return them.
#pragma once

#include <map>
#include <string>

#include "platform/config_file.h"

namespace vlm {

class MemoryConfigFile : public ConfigFile {
public:
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Section = std::map<std::string, std::string, NoCaseLess>;

    // Raw access for tests: what a file on disk would hold.
    std::map<std::string, Section, NoCaseLess>& sections() { return sections_; }
    bool HasKey(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    int writes() const { return writes_; }

protected:
    std::optional<std::string> Lookup(std::string_view section, std::string_view key) override;
    void Store(std::string_view section, std::string_view key, std::string_view value) override;
    void EraseSection(std::string_view section) override;

private:
    std::map<std::string, Section, NoCaseLess> sections_;
    int writes_ = 0;
};

}  // namespace vlm
