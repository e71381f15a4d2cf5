// A registry for tests: values in memory, and writes that fail when the test says so.
#pragma once

#include <map>
#include <set>
#include <tuple>
#include <variant>

#include "platform/registry.h"

namespace vlm {

class MemoryRegistry : public Registry {
public:
    using Value = std::variant<std::string, std::uint32_t>;
    using Place = std::tuple<RegistryRoot, std::string, std::string>;  // root, key, value name
    std::map<Place, Value> values;
    std::string failWrites;          // when set: every change fails with this description
    std::set<RegistryRoot> refused;  // changes under these roots fail as without the right to write

    RegistryStatus refusal(RegistryRoot root) const {
        if (!failWrites.empty()) return RegistryStatus::Failed(failWrites);
        if (refused.count(root)) return RegistryStatus::Failed("Access is denied.");
        return RegistryStatus::Ok();
    }

    std::optional<std::string> ReadText(RegistryRoot root, const std::string& key, const std::string& name) override {
        auto it = values.find({root, key, name});
        if (it == values.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
        return std::get<std::string>(it->second);
    }
    std::optional<std::uint32_t> ReadNumber(RegistryRoot root, const std::string& key,
                                            const std::string& name) override {
        auto it = values.find({root, key, name});
        if (it == values.end() || !std::holds_alternative<std::uint32_t>(it->second)) return std::nullopt;
        return std::get<std::uint32_t>(it->second);
    }
    bool HasValue(RegistryRoot root, const std::string& key, const std::string& name) override {
        return values.count({root, key, name}) != 0;
    }
    RegistryStatus WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                             const std::string& value) override {
        if (RegistryStatus r = refusal(root); !r) return r;
        values[{root, key, name}] = value;
        return RegistryStatus::Ok();
    }
    RegistryStatus WriteNumber(RegistryRoot root, const std::string& key, const std::string& name,
                               std::uint32_t value) override {
        if (RegistryStatus r = refusal(root); !r) return r;
        values[{root, key, name}] = value;
        return RegistryStatus::Ok();
    }
    RegistryStatus DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override {
        if (RegistryStatus r = refusal(root); !r) return r;
        values.erase({root, key, name});
        return RegistryStatus::Ok();
    }
};

}  // namespace vlm
