#include "platform/win32/cng_password_crypto.h"

#include <windows.h>
#include <bcrypt.h>

namespace vlm {

namespace {
// An algorithm provider, closed when it goes.
class Algorithm {
public:
    Algorithm(const wchar_t* id, ULONG flags) {
        if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&handle_, id, nullptr, flags))) handle_ = nullptr;
    }
    ~Algorithm() {
        if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
    }
    Algorithm(const Algorithm&) = delete;
    Algorithm& operator=(const Algorithm&) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};
}  // namespace

std::optional<std::vector<std::uint8_t>> CngPasswordCrypto::RandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (!BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> CngPasswordCrypto::DeriveKey(std::string_view password,
                                                                      const std::vector<std::uint8_t>& salt,
                                                                      std::uint32_t iterations, std::size_t length) {
    // PBKDF2 takes the pseudo-random function as an HMAC provider: a plain SHA-256 handle
    // would derive a key that does not depend on the password.
    Algorithm hmac(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!hmac.get()) return std::nullopt;
    std::vector<std::uint8_t> key(length);
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        hmac.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(password.data())), static_cast<ULONG>(password.size()),
        const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), iterations, key.data(),
        static_cast<ULONG>(key.size()), 0);
    if (!BCRYPT_SUCCESS(status)) return std::nullopt;
    return key;
}

}  // namespace vlm
