// Data protection for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_protection.h"

namespace vlm {

// A stand-in for tests: "protects" by prefixing a marker and flipping bits.
class FakeDataProtection : public DataProtection {
public:
    std::optional<std::vector<std::uint8_t>> Protect(const std::string& plain) override {
        std::vector<std::uint8_t> out = {'P', 'R', 'O', 'T'};
        for (unsigned char c : plain) out.push_back(static_cast<std::uint8_t>(c ^ 0x5A));
        return out;
    }
    std::optional<std::string> Unprotect(const std::vector<std::uint8_t>& blob) override {
        if (!IsProtectedData(blob) || otherUser) return std::nullopt;
        std::string plain;
        for (size_t i = 4; i < blob.size(); ++i) plain += static_cast<char>(blob[i] ^ 0x5A);
        return plain;
    }
    bool IsProtectedData(const std::vector<std::uint8_t>& blob) override {
        return blob.size() >= 4 && blob[0] == 'P' && blob[1] == 'R' && blob[2] == 'O' && blob[3] == 'T';
    }
    // As another user or computer: protected data can no longer be unprotected.
    bool otherUser = false;
};

}  // namespace vlm
