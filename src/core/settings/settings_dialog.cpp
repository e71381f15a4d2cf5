#include "core/settings/settings_dialog.h"

#include <algorithm>

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "core/scheduling/model.h"

namespace vlm {

int WheelScroll(int value, int wheelDelta) {
    if (wheelDelta == 0) return value;
    return std::clamp(value + (wheelDelta < 0 ? 2 : -2), 0, kSettingsScrollMax);
}

std::string WarningDurationEntry(int position) { return std::to_string(position < 59 ? position + 1 : position - 58); }

std::string WarningDurationUnit(int position) {
    return LoadText(position < 59 ? Text::UnitSeconds : Text::UnitMinutes);
}

std::string HotkeyActionName(int entry) {
    return entry == 0 ? LoadText(Text::HotkeyShowHide) : TaskName(static_cast<TaskKind>(entry - 1));
}

namespace {
constexpr int kFirstFunctionKey = 112, kLastCapturedFunctionKey = 127;

int keyCode(const std::string& entry) {
    const auto code = entry.size() == 6 ? ParseWholeInt(entry.substr(3)) : std::nullopt;
    return code ? *code : 0;
}
std::string withKey(const std::string& entry, int code) { return entry.substr(0, 3) + PadNumber(code, 3); }
}  // namespace

bool HotkeyModifier(const std::string& entry, int modifier) {
    return modifier >= 0 && modifier < 3 && static_cast<size_t>(modifier) < entry.size() && entry[modifier] == '1';
}

bool HotkeyModifiersOn(const std::string& entry) {
    return HotkeyModifier(entry, 0) || HotkeyModifier(entry, 1) || HotkeyModifier(entry, 2);
}

std::string HotkeyKeyText(const std::string& entry) {
    const int code = keyCode(entry);
    if (code >= kFirstFunctionKey) return "F" + std::to_string(code - 111);
    if (code <= 0) return {};
    return ToUpperAscii(std::string(1, static_cast<char>(code)));
}

std::string WithModifiers(const std::string& entry, bool ctrl, bool alt, bool shift) {
    return std::string(ctrl ? "1" : "0") + (alt ? "1" : "0") + (shift ? "1" : "0") + PadNumber(keyCode(entry), 3);
}

std::optional<std::string> EntryForKeyDown(const std::string& entry, int virtualKey) {
    if (virtualKey < kFirstFunctionKey || virtualKey > kLastCapturedFunctionKey) return std::nullopt;
    return withKey(entry, virtualKey);
}

std::optional<std::string> EntryForCharacter(const std::string& entry, int character) {
    if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
    const bool digit = character >= '0' && character <= '9', letter = character >= 'A' && character <= 'Z';
    if (!digit && !letter) return std::nullopt;
    return withKey(entry, character);
}

SettingsEnables EnablesFor(const AppSettings& form, bool musicPlaying) {
    using F = SettingsFlag;
    SettingsEnables e;
    e.playSound = e.warningDuration = form.Flag(F::RemindBeforeTask);
    e.soundRow[0] = e.playSound && form.Flag(F::RemindPlaySound);
    e.soundRow[1] = form.Flag(F::ChimeHourly);
    e.soundRow[2] = form.Flag(F::ChimeHalfHourly);
    e.music = !musicPlaying;
    e.musicLoop = e.musicAddPlay = form.Flag(F::BackgroundMusic) && !musicPlaying;
    // Playing music can always be stopped.
    e.musicStop = form.Flag(F::BackgroundMusic) || musicPlaying;
    e.autoHideEdge = form.Flag(F::AutoHideMainWindow);
    e.autoLogonSettings = form.Flag(F::AutoLogon);
    e.passwordSettings = form.Flag(F::PasswordAtStartup);
    const int shown = form.Choice(SettingsChoice::HotkeyShown);
    e.hotkeyKey = shown >= 0 && shown < kHotkeyCount && HotkeyModifiersOn(form.Hotkeys[static_cast<size_t>(shown)]);
    return e;
}

std::optional<std::string> MusicPlayQuestion(const ItemList& music) {
    if (music.empty()) return LoadText(Text::AskAddSoundToPlay);
    if (music.CheckedTexts().empty()) return LoadText(Text::AskSelectSoundToPlay);
    return std::nullopt;
}

std::optional<SettingsRefusal> CheckSettings(const AppSettings& form, const AppSettings& applied, const ItemList& music,
                                             const std::function<bool(const Hotkey&)>& heldElsewhere) {
    using F = SettingsFlag;
    auto question = [](Text text, SettingsRemedy remedy) {
        return std::optional<SettingsRefusal>(SettingsRefusal{LoadText(text), true, remedy});
    };
    auto empty = [&](int row) { return Trim(form.SoundFiles[static_cast<size_t>(row)]).empty(); };
    // The speaker replaces every sound, so no file is needed then.
    if (!form.Flag(F::UseSpeaker)) {
        if (form.Flag(F::RemindBeforeTask) && form.Flag(F::RemindPlaySound) && empty(0))
            return question(Text::AskAddReminderSound, SettingsRemedy::AddSound0);
        if (form.Flag(F::ChimeHourly) && empty(1)) return question(Text::AskAddHourlySound, SettingsRemedy::AddSound1);
        if (form.Flag(F::ChimeHalfHourly) && empty(2))
            return question(Text::AskAddHalfHourlySound, SettingsRemedy::AddSound2);
    }
    if (form.Flag(F::BackgroundMusic)) {
        if (music.empty()) return question(Text::AskAddMusic, SettingsRemedy::OpenMusicEditor);
        if (music.CheckedTexts().empty()) return question(Text::AskSelectMusic, SettingsRemedy::OpenMusicEditor);
    }
    for (int i = 0; i < kHotkeyCount; ++i) {
        if (!HotkeyModifiersOn(form.Hotkeys[i])) continue;
        for (int j = 0; j < kHotkeyCount; ++j)
            if (j != i && form.Hotkeys[j] == form.Hotkeys[i])
                return SettingsRefusal{LoadText(Text::DuplicateHotkey), false, SettingsRemedy::None};
    }
    for (int i = 0; i < kHotkeyCount; ++i) {
        if (form.Hotkeys[i] == applied.Hotkeys[i]) continue;
        const auto key = DecodeHotkey(form.Hotkeys[i]);
        if (key && heldElsewhere && heldElsewhere(*key))
            return SettingsRefusal{FormatText(LoadText(Text::HotkeyHeldElsewhere), {HotkeyName(*key)}), false,
                                   SettingsRemedy::None};
    }
    return std::nullopt;
}

void StoreSettings(ConfigFile& config, DataProtection& protection, AppSettings& settings, const AppSettings& form) {
    const std::string user = settings.AutoLogonUser, password = settings.AutoLogonPassword;
    settings = form;
    settings.AutoLogonUser = user;
    settings.AutoLogonPassword = password;
    for (auto& file : settings.SoundFiles) file = Trim(file);
    SaveAppSettings(config, protection, settings);
}

AppSettings RestoredSettings(const AppSettings& current) {
    AppSettings restored = AppSettings::Defaults();
    restored.AutoLogonUser = current.AutoLogonUser;
    restored.AutoLogonPassword = current.AutoLogonPassword;
    return restored;
}

std::vector<std::string> RestoredListFiles() {
    return {LoadText(Text::ListFileBackgroundMusic), LoadText(Text::ListFileOpenFiles),
            LoadText(Text::ListFileLockPictures), LoadText(Text::ListFileClosePrograms),
            LoadText(Text::ListFileAdvanced)};
}

void DeleteRestoredData(ConfigFile& config, FileHelpers& helpers, const std::string& appDir, WindowHandle owner) {
    for (const auto& section : DialogSectionsToRestore()) config.DeleteConfigSection(section);
    // A file or folder that is not there is simply passed over.
    for (const auto& file : RestoredListFiles())
        helpers.RunFileOperation(owner, FileOperation::Delete, appDir + file, {});
    helpers.RunFileOperation(owner, FileOperation::Delete, appDir + LoadText(Text::ScheduleAdvanced), {});
}

}  // namespace vlm
