// The program's two passwords and the start-up protection flag, in the password key of the
// current user (Software\Classes\<key>, which Windows also shows under HKEY_CLASSES_ROOT).
// Each password is kept as its salted slow hash (password_hash.h), never in a form that
// gives it back; in memory too, only the stored form is held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/security/password_hash.h"
#include "platform/password_crypto.h"
#include "platform/registry.h"

namespace vlm {

enum class StoredPassword { Lock, Startup };

class PasswordStore {
public:
    // iterations: of the hashes this store writes (tests pass a small count).
    PasswordStore(Registry& registry, PasswordCrypto& crypto, std::uint32_t iterations = kPasswordIterations);

    // Start-up: the stored form into memory. A value that cannot be read (of another type,
    // or not a stored form) is reported and counts as damaged: a password is set, and no
    // entry matches it, until the user removes the value (DamagedMessage says how).
    void Load(StoredPassword which);
    bool IsSet(StoredPassword which) const;
    bool Damaged(StoredPassword which) const;
    static std::string DamagedMessage(StoredPassword which);
    // Whether text is the password (exact; an empty text is the empty password; nothing
    // matches a damaged one).
    bool Matches(StoredPassword which, std::string_view text);
    // Stores the hash of text and keeps it in memory; false, with the reason reported, when
    // it could not be stored (the password in memory then stays as it was).
    bool Write(StoredPassword which, std::string_view text);

    // The start-up protection flag: an empty value whose presence alone counts.
    bool ProtectionOn();
    // Creates or deletes it; a failure is reported.
    void SetProtection(bool on);
    // Empties the password held in memory; what is stored stays and is read at the next start.
    void Forget(StoredPassword which);

private:
    std::string& held(StoredPassword which);
    const std::string& held(StoredPassword which) const;

    Registry& registry_;
    PasswordCrypto& crypto_;
    std::uint32_t iterations_;
    std::string lock_, startup_;  // stored forms; empty for no password
    bool damaged_[2] = {false, false};  // lock, start-up
};

}  // namespace vlm
