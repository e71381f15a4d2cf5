// The stored form of a password: a salted slow hash in one self-describing text,
//   pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>
// so that the password can be checked but never read back. An empty password is stored
// as the empty text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/password_crypto.h"

namespace vlm {

inline constexpr std::uint32_t kPasswordIterations = 600000;
inline constexpr std::size_t kPasswordSaltBytes = 16;
inline constexpr std::size_t kPasswordHashBytes = 32;
// Larger counts are refused when read: a damaged value must not hold the check for minutes
// (eight times the count the program writes; some seconds on a slow machine).
inline constexpr std::uint32_t kPasswordMaxIterations = 8 * kPasswordIterations;

struct PasswordHash {
    std::uint32_t iterations = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

// The stored form of password with a fresh random salt; "" for an empty password; nullopt
// when the system's cryptography failed.
std::optional<std::string> HashPassword(PasswordCrypto& crypto, std::string_view password, std::uint32_t iterations);

// The parts of a stored form, read strictly: anything but the exact form above (other
// algorithm, a count out of range, a salt or hash of another length, text that is not
// canonical Base64, anything extra) gives nullopt.
std::optional<PasswordHash> ParsePasswordHash(std::string_view stored);

// Whether candidate is the password of a (non-empty) stored form; the hashes are compared
// in constant time. False when the system's cryptography failed.
bool VerifyPassword(PasswordCrypto& crypto, const PasswordHash& stored, std::string_view candidate);

// Equal length and bytes, taking the same time wherever they differ.
bool ConstantTimeEqual(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);

}  // namespace vlm
