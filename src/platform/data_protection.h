// The per-user data-protection seam: secrets that must be stored reversibly (the automatic
// log-on password, which the platform needs in clear) are kept protected on disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vlm {

class DataProtection {
public:
    virtual ~DataProtection() = default;
    // The protected form of plain; nullopt when the platform refuses.
    virtual std::optional<std::vector<std::uint8_t>> Protect(const std::string& plain) = 0;
    // The plain text of a protected blob; nullopt when blob is not valid protected data.
    virtual std::optional<std::string> Unprotect(const std::vector<std::uint8_t>& blob) = 0;
    // Whether blob has the form of protected data, whether or not this user can unprotect
    // it (data protected by another user or on another computer cannot be).
    virtual bool IsProtectedData(const std::vector<std::uint8_t>& blob) = 0;
};

}  // namespace vlm
