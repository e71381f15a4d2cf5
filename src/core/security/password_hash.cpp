#include "core/security/password_hash.h"

#include "base/text_util.h"

namespace vlm {

namespace {
constexpr std::string_view kAlgorithm = "pbkdf2-sha256";
constexpr char kSeparator = '$';

// A count written as plain decimal digits, without sign or leading zero.
std::optional<std::uint32_t> parseIterations(std::string_view s) {
    if (s.empty() || s.size() > 9 || s[0] == '0') return std::nullopt;
    std::uint32_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint32_t>(c - '0');
    }
    if (n > kPasswordMaxIterations) return std::nullopt;
    return n;
}
}  // namespace

std::optional<std::string> HashPassword(PasswordCrypto& crypto, std::string_view password, std::uint32_t iterations) {
    if (password.empty()) return std::string();
    auto salt = crypto.RandomBytes(kPasswordSaltBytes);
    if (!salt || salt->size() != kPasswordSaltBytes) return std::nullopt;
    auto hash = crypto.DeriveKey(password, *salt, iterations, kPasswordHashBytes);
    if (!hash || hash->size() != kPasswordHashBytes) return std::nullopt;
    return std::string(kAlgorithm) + kSeparator + std::to_string(iterations) + kSeparator + Base64Encode(*salt) +
           kSeparator + Base64Encode(*hash);
}

std::optional<PasswordHash> ParsePasswordHash(std::string_view stored) {
    const std::vector<std::string> parts = Split(stored, kSeparator);
    if (parts.size() != 4 || parts[0] != kAlgorithm) return std::nullopt;
    auto iterations = parseIterations(parts[1]);
    auto salt = Base64Decode(parts[2]);
    auto hash = Base64Decode(parts[3]);
    if (!iterations || !salt || !hash) return std::nullopt;
    if (salt->size() != kPasswordSaltBytes || hash->size() != kPasswordHashBytes) return std::nullopt;
    return PasswordHash{*iterations, std::move(*salt), std::move(*hash)};
}

bool VerifyPassword(PasswordCrypto& crypto, const PasswordHash& stored, std::string_view candidate) {
    auto hash = crypto.DeriveKey(candidate, stored.salt, stored.iterations, stored.hash.size());
    return hash && ConstantTimeEqual(*hash, stored.hash);
}

bool ConstantTimeEqual(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return false;
    volatile std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference = static_cast<std::uint8_t>(difference | (a[i] ^ b[i]));
    return difference == 0;
}

}  // namespace vlm
