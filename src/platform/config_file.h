// The configuration file seam: the four accessors through which every setting is read and
// written, value by value, with no cache.
//
// Implementations provide only Lookup/Store/Erase; the reading rules (defaults, the end at
// the first NUL, the leading-number rule for integers) are common to all of them and live
// here, so the in-memory file used by tests behaves like the real one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm {

class ConfigFile {
public:
    virtual ~ConfigFile() = default;

    // Stores value under key in section, creating file, section and key as needed.
    void WriteConfigValue(std::string_view section, std::string_view key, std::string_view value) {
        Store(section, key, value);
    }
    // Removes the whole section.
    void DeleteConfigSection(std::string_view section) { EraseSection(section); }

    // The leading signed decimal number of the stored value; def when the key is missing.
    int ReadConfigInt(std::string_view section, std::string_view key, int def);

    // The whole stored value (ending at the first NUL), or def when the key is missing.
    std::string ReadConfigText(std::string_view section, std::string_view key, std::string_view def);

protected:
    // The value as the profile functions return it (outer blanks trimmed, one pair of
    // outer quotes removed), or nullopt when the file, section or key is missing.
    virtual std::optional<std::string> Lookup(std::string_view section, std::string_view key) = 0;
    virtual void Store(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual void EraseSection(std::string_view section) = 0;
};

// Value normalisation shared by implementations: trims blanks, drops one pair of matching
// outer quotes.
std::string NormaliseProfileValue(std::string_view raw);

}  // namespace vlm
