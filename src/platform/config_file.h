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

    // A save of several values, for its lifetime: the file may keep them until the
    // outermost save ends and write them together, so that a crash in between leaves the
    // file as it was before the save or as it is after it, never half of it.
    class Save {
    public:
        explicit Save(ConfigFile& file) : file_(file) { file_.BeginSave(); }
        ~Save() { file_.EndSave(); }
        Save(const Save&) = delete;
        Save& operator=(const Save&) = delete;

    private:
        ConfigFile& file_;
    };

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
    // A file that writes each value at once needs no more.
    virtual void BeginSave() {}
    virtual void EndSave() {}
};

// Value normalisation shared by implementations: trims blanks, drops one pair of matching
// outer quotes.
std::string NormaliseProfileValue(std::string_view raw);

// Whole-file editing of INI text, as the profile functions read it: sections and keys
// matched without regard to case or outer blanks; every other line (comments, values of
// other programs, blank lines) kept as it is, in its place. Lines end with CR LF.
// The raw value of key in section (before normalisation), or nullopt.
std::optional<std::string> FindProfileValue(std::string_view text, std::string_view section, std::string_view key);
// The key's line replaced in place, or added at the end of its section (the section added
// at the end of the file when missing).
std::string SetProfileValue(std::string_view text, std::string_view section, std::string_view key,
                            std::string_view value);
// The section's header and lines removed.
std::string RemoveProfileSection(std::string_view text, std::string_view section);

}  // namespace vlm
