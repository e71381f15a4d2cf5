#include "core/security/password_store.h"

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {
constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;

std::string valueName(StoredPassword which) {
    return LoadText(which == StoredPassword::Lock ? Text::ValueLockPassword : Text::ValueStartupPassword);
}
}  // namespace

PasswordStore::PasswordStore(Registry& registry, PasswordCrypto& crypto, std::uint32_t iterations)
    : registry_(registry), crypto_(crypto), iterations_(iterations) {}

std::string& PasswordStore::held(StoredPassword which) { return which == StoredPassword::Lock ? lock_ : startup_; }
const std::string& PasswordStore::held(StoredPassword which) const {
    return which == StoredPassword::Lock ? lock_ : startup_;
}

void PasswordStore::Load(StoredPassword which) {
    const std::string key = LoadText(Text::PasswordKeyPath), name = valueName(which);
    std::optional<std::string> stored = registry_.ReadText(kRoot, key, name);
    // A value that is there but cannot be read (of another type, or not a stored form) fails
    // closed: no entry matches it until the user removes it.
    const bool damaged = stored ? !stored->empty() && !ParsePasswordHash(*stored) : registry_.HasValue(kRoot, key, name);
    damaged_[which == StoredPassword::Lock ? 0 : 1] = damaged;
    held(which) = damaged ? std::string() : stored.value_or("");
    if (damaged) ReportError(DamagedMessage(which));
}

std::string PasswordStore::DamagedMessage(StoredPassword which) {
    return FormatText(LoadText(which == StoredPassword::Lock ? Text::LockPasswordDamaged : Text::StartupPasswordDamaged),
                      {valueName(which), LoadText(Text::PasswordKeyPath)});
}

bool PasswordStore::IsSet(StoredPassword which) const { return !held(which).empty() || Damaged(which); }

bool PasswordStore::Damaged(StoredPassword which) const { return damaged_[which == StoredPassword::Lock ? 0 : 1]; }

void PasswordStore::Forget(StoredPassword which) {
    held(which).clear();
    damaged_[which == StoredPassword::Lock ? 0 : 1] = false;
}

bool PasswordStore::Matches(StoredPassword which, std::string_view text) {
    if (Damaged(which)) return false;
    const std::string& stored = held(which);
    if (stored.empty()) return text.empty();
    auto parsed = ParsePasswordHash(stored);
    return parsed && !text.empty() && VerifyPassword(crypto_, *parsed, text);
}

bool PasswordStore::Write(StoredPassword which, std::string_view text) {
    auto stored = HashPassword(crypto_, text, iterations_);
    if (!stored) {
        ReportError(LoadText(Text::PasswordNotProtected));
        return false;
    }
    if (auto status = registry_.WriteText(kRoot, LoadText(Text::PasswordKeyPath), valueName(which), *stored); !status) {
        ReportError(FormatText(LoadText(Text::PasswordNotSaved), {status.error}));
        return false;
    }
    held(which) = std::move(*stored);
    damaged_[which == StoredPassword::Lock ? 0 : 1] = false;
    return true;
}

bool PasswordStore::ProtectionOn() {
    return registry_.HasValue(kRoot, LoadText(Text::PasswordKeyPath), LoadText(Text::ValueProtectionFlag));
}

void PasswordStore::SetProtection(bool on) {
    const std::string key = LoadText(Text::PasswordKeyPath), name = LoadText(Text::ValueProtectionFlag);
    const RegistryStatus status =
        on ? registry_.WriteText(kRoot, key, name, "") : registry_.DeleteValue(kRoot, key, name);
    if (!status) ReportError(FormatText(LoadText(Text::ProtectionNotChanged), {status.error}));
}

}  // namespace vlm
