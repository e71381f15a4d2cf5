// The registry through the ANSI registry functions, in the native (64-bit) view.
#pragma once

#include "platform/registry.h"

namespace vlm {

class WinRegistry : public Registry {
public:
    std::optional<std::string> ReadText(RegistryRoot root, const std::string& key, const std::string& name) override;
    std::optional<std::uint32_t> ReadNumber(RegistryRoot root, const std::string& key,
                                            const std::string& name) override;
    bool HasValue(RegistryRoot root, const std::string& key, const std::string& name) override;
    RegistryStatus WriteText(RegistryRoot root, const std::string& key, const std::string& name,
                             const std::string& value) override;
    RegistryStatus WriteNumber(RegistryRoot root, const std::string& key, const std::string& name,
                               std::uint32_t value) override;
    RegistryStatus DeleteValue(RegistryRoot root, const std::string& key, const std::string& name) override;
};

}  // namespace vlm
