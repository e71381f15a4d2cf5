// Password cryptography for tests: fast and deterministic, not a real hash. Random bytes
// count up, so two salts always differ; the derived key mixes password, salt and iteration
// count, so a change in any of them changes it.
#pragma once

#include "platform/password_crypto.h"

namespace vlm {

class FakePasswordCrypto : public PasswordCrypto {
public:
    bool failRandom = false;
    bool failDerive = false;
    int derivations = 0;

    std::optional<std::vector<std::uint8_t>> RandomBytes(std::size_t count) override {
        if (failRandom) return std::nullopt;
        std::vector<std::uint8_t> bytes(count);
        for (auto& b : bytes) b = next_++;
        return bytes;
    }
    std::optional<std::vector<std::uint8_t>> DeriveKey(std::string_view password, const std::vector<std::uint8_t>& salt,
                                                       std::uint32_t iterations, std::size_t length) override {
        if (failDerive) return std::nullopt;
        ++derivations;
        std::uint64_t h = 1469598103934665603ull ^ iterations;
        auto mix = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
        for (char c : password) mix(static_cast<std::uint8_t>(c));
        mix(0xFF);
        for (std::uint8_t b : salt) mix(b);
        std::vector<std::uint8_t> key(length);
        for (auto& b : key) {
            mix(0x5A);
            b = static_cast<std::uint8_t>(h >> 29);
        }
        return key;
    }

private:
    std::uint8_t next_ = 1;
};

}  // namespace vlm
