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
    std::string stored = registry_.ReadText(kRoot, LoadText(Text::PasswordKeyPath), valueName(which)).value_or("");
    if (!stored.empty() && !ParsePasswordHash(stored)) {
        stored.clear();
        ReportError(LoadText(which == StoredPassword::Lock ? Text::LockPasswordDamaged : Text::StartupPasswordDamaged));
    }
    held(which) = std::move(stored);
}

bool PasswordStore::IsSet(StoredPassword which) const { return !held(which).empty(); }

bool PasswordStore::Matches(StoredPassword which, std::string_view text) {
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
