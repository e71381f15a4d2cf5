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

namespace {
constexpr int kLeftCtrl = 162, kRightAlt = 165;
constexpr int kAltGrCtrlScanCode = 0x21D;   // the left Ctrl Windows sends with AltGr
constexpr int kPacket = 231, kProcessKey = 229;  // input methods, on-screen keyboards

// The keys that type: letters, digits, the punctuation keys (also the extra one left of Z on
// European keyboards), the number pad, Space, Backspace, Enter, the cursor keys, Del.
bool typingKey(int vk) {
    return vk == 8 || vk == 13 || vk == 20 || vk == 32 || vk == 46 || (vk >= 35 && vk <= 40) ||
           (vk >= 48 && vk <= 57) || (vk >= 65 && vk <= 90) || (vk >= 96 && vk <= 107) || (vk >= 109 && vk <= 111) ||
           vk == 144 || vk == 160 || vk == 161 || (vk >= 186 && vk <= 192) || (vk >= 219 && vk <= 222) || vk == 226;
}
}  // namespace

bool KeyPassesLockFilter(const LockKey& key) {
    const int vk = key.virtualKey;
    if (vk == kRightAlt) return true;  // AltGr; the right Alt of other layouts starts nothing the filter passes
    if (vk == kLeftCtrl && key.scanCode == kAltGrCtrlScanCode) return true;
    if (vk >= 162 && vk <= 164) return key.heldDown;  // left and right Ctrl, left Alt
    if (vk == kPacket) return key.injected;
    if (vk == kProcessKey) return true;
    return typingKey(vk);
}

std::optional<char> FirstCharacterNotTypableOnLock(std::string_view password,
                                                   const std::function<std::optional<KeyStroke>(char)>& keyFor) {
    for (char c : password) {
        const std::optional<KeyStroke> stroke = keyFor(c);
        if (!stroke) continue;
        const bool ctrl = (stroke->shiftState & 2) != 0, alt = (stroke->shiftState & 4) != 0;
        // Ctrl and Alt together are AltGr; either alone starts a combination the lock holds back.
        if (ctrl != alt || !typingKey(stroke->virtualKey)) return c;
    }
    return std::nullopt;
}

LockPlacement PlaceLockScreen(const ScreenRect& virtualScreen, const ScreenRect& primary) {
    ScreenRect window = virtualScreen;
    // A virtual screen that cannot be read: at least the primary monitor.
    if (window.width <= 0 || window.height <= 0) window = primary;
    return {window, primary.left - window.left + primary.width / 2, primary.top - window.top + primary.height / 2};
}

// --- What the lock changes ---------------------------------------------------------------

namespace {
constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;
constexpr char kNone[] = "-";
}  // namespace

std::string LockDesktopState::format(const Record& r) {
    return (r.disableTaskMgr ? std::to_string(*r.disableTaskMgr) : kNone) + "," +
           (r.screenSaverActive ? (*r.screenSaverActive ? "1" : "0") : kNone) + "," +
           (r.accessibility ? std::to_string(*r.accessibility) : kNone);
}

std::optional<LockDesktopState::Record> LockDesktopState::parse(const std::string& text) {
    // Records of earlier versions have the first two parts only.
    const std::vector<std::string> parts = Split(text, ',');
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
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
    if (parts.size() == 3 && parts[2] != kNone) {
        auto n = ParseWholeInt(parts[2]);
        if (!n || *n < 0 || *n > static_cast<long long>(kAllAccessibilityHotkeys)) return std::nullopt;
        r.accessibility = static_cast<std::uint32_t>(*n);
    }
    return r;
}

void LockDesktopState::Lock() {
    const std::string recordKey = LoadText(Text::LockRecordKeyPath), recordName = LoadText(Text::ValueLockRecord);
    const std::string policyKey = LoadText(Text::PoliciesSystemKeyPath), policy = LoadText(Text::ValueDisableTaskMgr);
    // A record that is still there holds the state from before an earlier lock: it stays.
    if (!registry_.HasValue(kRoot, recordKey, recordName)) {
        const Record before{registry_.ReadNumber(kRoot, policyKey, policy), desktop_.ScreenSaverActive(),
                            desktop_.AccessibilityHotkeys()};
        registry_.WriteText(kRoot, recordKey, recordName, format(before));
    }
    desktop_.HoldLockMark(true);
    desktop_.ShowTaskbar(false);
    registry_.WriteNumber(kRoot, policyKey, policy, 1);
    desktop_.SetScreenSaverActive(false);
    desktop_.SetAccessibilityHotkeys(0);
}

void LockDesktopState::restore(const Record& r) {
    const std::string policyKey = LoadText(Text::PoliciesSystemKeyPath), policy = LoadText(Text::ValueDisableTaskMgr);
    if (r.disableTaskMgr)
        registry_.WriteNumber(kRoot, policyKey, policy, *r.disableTaskMgr);
    else
        registry_.DeleteValue(kRoot, policyKey, policy);
    desktop_.ShowTaskbar(true);
    desktop_.SetScreenSaverActive(r.screenSaverActive.value_or(true));
    if (r.accessibility) desktop_.SetAccessibilityHotkeys(*r.accessibility);
}

void LockDesktopState::Unlock() {
    desktop_.HoldLockMark(false);
    // Another copy is still locked: its lock goes on, and its unlock puts everything back.
    if (desktop_.LockMarkHeldElsewhere()) return;
    const std::string recordKey = LoadText(Text::LockRecordKeyPath), recordName = LoadText(Text::ValueLockRecord);
    // Without a readable record: as the lock was made, from the usual state.
    restore(parse(registry_.ReadText(kRoot, recordKey, recordName).value_or("")).value_or(Record{}));
    registry_.DeleteValue(kRoot, recordKey, recordName);
}

void LockDesktopState::RestoreLeftovers() {
    const std::string recordKey = LoadText(Text::LockRecordKeyPath), recordName = LoadText(Text::ValueLockRecord);
    if (!registry_.HasValue(kRoot, recordKey, recordName) || desktop_.LockMarkHeldElsewhere()) return;
    Unlock();
}

}  // namespace vlm
