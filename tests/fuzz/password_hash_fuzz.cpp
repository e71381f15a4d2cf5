// The stored password value: only the exact canonical form parses, so whatever parses
// writes back to the same text.
#include "base/text_util.h"
#include "core/security/password_hash.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    if (auto parsed = ParsePasswordHash(stored)) {
        FUZZ_CHECK(parsed->iterations >= 1 && parsed->iterations <= kPasswordMaxIterations);
        FUZZ_CHECK(parsed->salt.size() == kPasswordSaltBytes && parsed->hash.size() == kPasswordHashBytes);
        const std::string written = "pbkdf2-sha256$" + std::to_string(parsed->iterations) + "$" +
                                    Base64Encode(parsed->salt) + "$" + Base64Encode(parsed->hash);
        FUZZ_CHECK(written == stored);
    }
    if (auto bytes = Base64Decode(stored)) FUZZ_CHECK(Base64Encode(*bytes) == stored);
    return 0;
}
