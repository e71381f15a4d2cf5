// The registry seam: string and number values of the current user's and the machine's
// keys, so that the rules that keep passwords and put the desktop back stay testable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace vlm {

enum class RegistryRoot { CurrentUser, LocalMachine };

// The outcome of a registry change: empty on success, else the platform's description.
struct RegistryStatus {
    std::string error;
    explicit operator bool() const { return error.empty(); }
    static RegistryStatus Ok() { return {}; }
    static RegistryStatus Failed(std::string description) { return {std::move(description)}; }
};

class Registry {
public:
    virtual ~Registry() = default;
    // A string value; nullopt when the key or the value is missing or of another type.
    virtual std::optional<std::string> ReadText(RegistryRoot root, const std::string& key, const std::string& name) = 0;
    // A 32-bit number value; nullopt likewise.
    virtual std::optional<std::uint32_t> ReadNumber(RegistryRoot root, const std::string& key,
                                                    const std::string& name) = 0;
    // Whether the value exists, of any type.
    virtual bool HasValue(RegistryRoot root, const std::string& key, const std::string& name) = 0;
    // Writes the value, creating the key when it is missing.
    virtual RegistryStatus WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                                     const std::string& value) = 0;
    virtual RegistryStatus WriteNumber(RegistryRoot root, const std::string& key, const std::string& name,
                                       std::uint32_t value) = 0;
    // Removes the value; one that is not there (or whose key is not there) counts as removed.
    virtual RegistryStatus DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) = 0;
};

}  // namespace vlm
