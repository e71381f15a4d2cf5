#include "core/security/lock_screen.h"

#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

std::uint32_t ColourCycle::Tick() {
    // The turning points, tested in this order: red, yellow, white reached going up, cyan,
    // blue and black going down.
    switch (value_) {
        case 256: step_ = 256; break;
        case 65536: step_ = 65536; break;
        case 16777216: step_ = -1; break;
        case 16776961: step_ = -256; break;
        case 16711681: step_ = -65536; break;
        case 1:
            if (step_ < 0) step_ = 1;
            break;
    }
    value_ += step_;
    return static_cast<std::uint32_t>(value_ - 1);
}

const std::string& PictureShow::Next() {
    if (position_ >= pictures_.size()) position_ = 0;
    return pictures_[position_++];
}

LockPictures LoadLockPictures(ListServices& lists) {
    const LoadedList loaded = LoadListForUse(lists, ListKind::LockPictures);
    LockPictures pictures;
    for (const std::string& path : loaded.list.CheckedTexts())
        pictures.paths.push_back(PointToShortcutTarget(lists.helpers, path));
    pictures.intervalMs = static_cast<unsigned>(loaded.PictureInterval + 1) * 1000u;
    return pictures;
}

bool KeyPassesLockFilter(int vk, bool heldDown) {
    if (vk >= 162 && vk <= 165) return heldDown;  // left and right Ctrl and Alt
    return vk == 8 || vk == 13 || vk == 20 || vk == 32 || vk == 46 || (vk >= 35 && vk <= 40) ||
           (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) || (vk >= 96 && vk <= 107) || (vk >= 109 && vk <= 111) ||
           vk == 144 || vk == 160 || vk == 161 || (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 222);
}

// --- What the lock changes ---------------------------------------------------------------

namespace {
constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;
constexpr char kNone[] = "-";
}  // namespace

std::string LockDesktopState::format(const Record& r) {
    return (r.disableTaskMgr ? std::to_string(*r.disableTaskMgr) : kNone) + "," +
           (r.screenSaverActive ? (*r.screenSaverActive ? "1" : "0") : kNone);
}

std::optional<LockDesktopState::Record> LockDesktopState::parse(const std::string& text) {
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != 2) return std::nullopt;
    Record r;
    if (parts[0] != kNone) {
        auto n = ParseWholeInt(parts[0]);
        if (!n || *n < 0) return std::nullopt;
        r.disableTaskMgr = static_cast<std::uint32_t>(*n);
    }
    if (parts[1] == "0" || parts[1] == "1")
        r.screenSaverActive = parts[1] == "1";
    else if (parts[1] != kNone)
        return std::nullopt;
    return r;
}

void LockDesktopState::Lock() {
    const std::string recordKey = LoadText(Text::LockRecordKeyPath), recordName = LoadText(Text::ValueLockRecord);
    const std::string policyKey = LoadText(Text::PoliciesSystemKeyPath), policy = LoadText(Text::ValueDisableTaskMgr);
    // A record that is still there holds the state from before an earlier lock: it stays.
    if (!registry_.HasValue(kRoot, recordKey, recordName)) {
        const Record before{registry_.ReadNumber(kRoot, policyKey, policy), desktop_.ScreenSaverActive()};
        registry_.WriteText(kRoot, recordKey, recordName, format(before));
    }
    desktop_.ShowTaskbar(false);
    registry_.WriteNumber(kRoot, policyKey, policy, 1);
    desktop_.SetScreenSaverActive(false);
}

void LockDesktopState::restore(const Record& r) {
    const std::string policyKey = LoadText(Text::PoliciesSystemKeyPath), policy = LoadText(Text::ValueDisableTaskMgr);
    if (r.disableTaskMgr)
        registry_.WriteNumber(kRoot, policyKey, policy, *r.disableTaskMgr);
    else
        registry_.DeleteValue(kRoot, policyKey, policy);
    desktop_.ShowTaskbar(true);
    desktop_.SetScreenSaverActive(r.screenSaverActive.value_or(true));
}

void LockDesktopState::Unlock() {
    const std::string recordKey = LoadText(Text::LockRecordKeyPath), recordName = LoadText(Text::ValueLockRecord);
    // Without a readable record: as the lock was made, from the usual state.
    restore(parse(registry_.ReadText(kRoot, recordKey, recordName).value_or("")).value_or(Record{}));
    registry_.DeleteValue(kRoot, recordKey, recordName);
}

void LockDesktopState::RestoreLeftovers() {
    const std::string recordKey = LoadText(Text::LockRecordKeyPath), recordName = LoadText(Text::ValueLockRecord);
    if (!registry_.HasValue(kRoot, recordKey, recordName)) return;
    Unlock();
}

}  // namespace vlm
