// Per-user data protection with CryptProtectData.
#pragma once

#include "platform/data_protection.h"

namespace vlm {

class WinDataProtection : public DataProtection {
public:
    std::optional<std::vector<std::uint8_t>> Protect(const std::string& plain) override;
    std::optional<std::string> Unprotect(const std::vector<std::uint8_t>& blob) override;
    bool IsProtectedData(const std::vector<std::uint8_t>& blob) override;
};

}  // namespace vlm
