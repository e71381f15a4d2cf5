#include "core/config/app_settings.h"

#include "base/errors.h"

#include <stdexcept>

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

AppSettings AppSettings::Defaults() {
    // The defaults are written once, with the [Settings] keys of the configuration table.
    using K = ConfigKey;
    AppSettings s;
    auto fill = [](auto& into, K key) {
        const std::vector<int>& fields = KeyDef(key).defaultFields;
        for (size_t i = 0; i < into.size() && i < fields.size(); ++i) into[i] = fields[i];
    };
    fill(s.SettingsFlags, K::SettingsCheckBox);
    fill(s.SettingsChoices, K::SettingsComboBox);
    fill(s.Opacity, K::SettingsScrollbar);
    const ConfigKeyDef& hotkeys = KeyDef(K::SettingsHotkey);
    for (size_t i = 0; i < s.Hotkeys.size() && i < hotkeys.defaultFields.size(); ++i)
        s.Hotkeys[i] = PadNumber(hotkeys.defaultFields[i], hotkeys.widths[i]);
    return s;
}

int AppSettings::WarningSeconds() const {
    int p = SettingsChoices[static_cast<int>(SettingsChoice::WarningDuration)];
    return p <= 58 ? p + 1 : (p - 58) * 60;
}

std::string ProtectForStorage(DataProtection& protection, const std::string& plain) {
    if (plain.empty()) return {};
    auto blob = protection.Protect(plain);
    // Never fall back to storing the secret in clear.
    if (!blob) throw std::runtime_error(LoadText(Text::LogonPasswordNotProtected));
    return Base64Encode(*blob);
}

std::string UnprotectFromStorage(DataProtection& protection, const std::string& stored) {
    if (stored.empty()) return {};
    if (auto blob = Base64Decode(stored)) {
        if (auto plain = protection.Unprotect(*blob)) return *plain;
        // Protected, but not for this user on this computer: its protected form is no
        // password, so none is taken.
        if (protection.IsProtectedData(*blob)) {
            ReportError(LoadText(Text::LogonPasswordNotReadable));
            return {};
        }
    }
    return stored;
}

namespace {
// Fields of [Settings] with their accepted ranges; anything else keeps the default.
bool inRange(const std::optional<int>& v, int lo, int hi) { return v && *v >= lo && *v <= hi; }
}  // namespace

AppSettings LoadAppSettings(ConfigFile& cfg, DataProtection& protection) {
    using K = ConfigKey;
    AppSettings s = AppSettings::Defaults();
    s.AutoLogonUser = ReadText(cfg, K::AutoLogonUsername);
    s.AutoLogonPassword = UnprotectFromStorage(protection, ReadText(cfg, K::AutoLogonPassword));

    auto flags = ReadPacked(cfg, K::SettingsCheckBox);
    for (int i = 0; i < kSettingsFlagCount; ++i)
        if (inRange(flags[i], 0, 1)) s.SettingsFlags[i] = *flags[i];

    const K sounds[] = {K::SettingsTextBox0, K::SettingsTextBox1, K::SettingsTextBox2};
    for (int i = 0; i < 3; ++i) s.SoundFiles[i] = Trim(ReadText(cfg, sounds[i]));

    static const int choiceMax[4] = {157, 3, 12, 99};
    auto choices = ReadPacked(cfg, K::SettingsComboBox);
    for (int i = 0; i < 4; ++i)
        if (inRange(choices[i], 0, choiceMax[i])) s.SettingsChoices[i] = *choices[i];

    auto opacity = ReadPacked(cfg, K::SettingsScrollbar);
    for (int i = 0; i < 2; ++i)
        if (inRange(opacity[i], 0, 255)) s.Opacity[i] = *opacity[i];

    auto hotkeys = ReadPackedFields(cfg, K::SettingsHotkey);
    for (int i = 0; i < kHotkeyCount; ++i) s.Hotkeys[i] = hotkeys[i];
    s.WakeForTasks = ReadInt(cfg, K::SettingsWakeForTasks) == 1;
    s.PerformMissedTasks = ReadInt(cfg, K::SettingsPerformMissed) == 1;
    return s;
}

void SaveAppSettings(ConfigFile& cfg, DataProtection& protection, const AppSettings& s) {
    const ConfigFile::Save save(cfg);  // one write of the file for the whole [Settings]
    using K = ConfigKey;
    WritePacked(cfg, K::SettingsCheckBox, {s.SettingsFlags.begin(), s.SettingsFlags.end()});
    const K sounds[] = {K::SettingsTextBox0, K::SettingsTextBox1, K::SettingsTextBox2};
    for (int i = 0; i < 3; ++i) WriteText(cfg, sounds[i], Trim(s.SoundFiles[i]));
    WritePacked(cfg, K::SettingsComboBox, {s.SettingsChoices.begin(), s.SettingsChoices.end()});
    WritePacked(cfg, K::SettingsScrollbar, {s.Opacity.begin(), s.Opacity.end()});
    WritePackedText(cfg, K::SettingsHotkey, {s.Hotkeys.begin(), s.Hotkeys.end()});
    WriteText(cfg, K::AutoLogonUsername, s.AutoLogonUser);
    WriteText(cfg, K::AutoLogonPassword, ProtectForStorage(protection, s.AutoLogonPassword));
    WriteInt(cfg, K::SettingsWakeForTasks, s.WakeForTasks ? 1 : 0);
    WriteInt(cfg, K::SettingsPerformMissed, s.PerformMissedTasks ? 1 : 0);
}

int ScheduleFields::MaxPosition(ScheduleField f) {
    static const int maxima[kScheduleFieldCount] = {8, 99, 59, 59, 99, 59, 59, 30, 23, 59, 59};
    return maxima[static_cast<int>(f)];
}

bool ScheduleFields::Set(ScheduleField f, int position) {
    if (position < 0 || position > MaxPosition(f)) return false;
    positions[static_cast<int>(f)] = position;
    return true;
}

void LoadScheduleFields(ConfigFile& cfg, ScheduleFields& fields) {
    auto values = ReadPacked(cfg, ConfigKey::MainComboBox);
    for (int i = 0; i < kScheduleFieldCount; ++i)
        if (values[i]) fields.Set(static_cast<ScheduleField>(i), *values[i]);
}

void SaveScheduleFields(ConfigFile& cfg, const ScheduleFields& fields) {
    WritePacked(cfg, ConfigKey::MainComboBox, {fields.positions.begin(), fields.positions.end()});
}

}  // namespace vlm
