// The cryptography seam of the stored passwords: random salt and the slow salted hash, both
// from the platform's own cryptography.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vlm {

class PasswordCrypto {
public:
    virtual ~PasswordCrypto() = default;
    // count bytes from the system's random number generator; nullopt when it fails.
    virtual std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t count) = 0;
    // PBKDF2 with HMAC-SHA-256 over the password's bytes; nullopt when the platform fails.
    virtual std::optional<std::vector<std::uint8_t>> DeriveKey(std::string_view password,
                                                               const std::vector<std::uint8_t>& salt,
                                                               std::uint32_t iterations, std::size_t length) = 0;
};

}  // namespace vlm
