// Password cryptography from Windows' CNG: BCryptGenRandom and BCryptDeriveKeyPBKDF2.
#pragma once

#include "platform/password_crypto.h"

namespace vlm {

class CngPasswordCrypto : public PasswordCrypto {
public:
    std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t count) override;
    std::optional<std::vector<std::uint8_t>> DeriveKey(std::string_view password, const std::vector<std::uint8_t>& salt,
                                                       std::uint32_t iterations, std::size_t length) override;
};

}  // namespace vlm
