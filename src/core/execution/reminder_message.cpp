#include "core/execution/reminder_message.h"

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/lists/file_dialog.h"

namespace vlm {

namespace {

// The six PerEntryData lines of a Reminder entry.
enum PerEntryLine { kMessageLine = 0, kDelayLine, kOnTopLine, kPlayLine, kCycleLine, kSoundLine, kLineCount };

int delayFrom(std::optional<int> value) { return value && *value >= 0 && *value < kAutoCloseDelayCount ? *value : 0; }

}  // namespace

ReminderSettings LoadReminderSettings(ConfigFile& config, const PerEntryState& perEntry) {
    ReminderSettings s;
    if (perEntry.PerEntryDataActive) {
        const auto& data = perEntry.PerEntryData;
        auto line = [&](int i) {
            return static_cast<size_t>(i) < data.size() ? data[static_cast<size_t>(i)] : std::string();
        };
        auto box = [&](int i, bool preset) {
            return static_cast<size_t>(i) < data.size() ? Trim(line(i)) == "1" : preset;
        };
        s.message = SplitLines(line(kMessageLine));
        s.delay = delayFrom(ParseWholeInt(line(kDelayLine)));
        s.onTop = box(kOnTopLine, true);
        s.playSound = box(kPlayLine, false);
        s.cycle = box(kCycleLine, false);
        s.soundFile = line(kSoundLine);
        return s;
    }
    const auto boxes = ReadPacked(config, ConfigKey::ReminderCheckBox);
    auto box = [&](size_t i) { return i < boxes.size() && boxes[i].value_or(0) == 1; };
    s.onTop = box(0);
    s.playSound = box(1);
    s.cycle = box(2);
    s.message = SplitLines(ReadText(config, ConfigKey::ReminderText));
    s.soundFile = ReadText(config, ConfigKey::ReminderSound);
    s.delay = delayFrom(ReadInt(config, ConfigKey::ReminderComboBox));
    return s;
}

void StoreReminderSettings(ConfigFile& config, PerEntryState& perEntry, const ReminderSettings& s) {
    auto digit = [](bool on) { return std::string(on ? "1" : "0"); };
    if (perEntry.PerEntryDataActive) {
        perEntry.PerEntryData = {JoinLines(s.message), std::to_string(s.delay), digit(s.onTop),
                                 digit(s.playSound),   digit(s.cycle),          s.soundFile};
        perEntry.PerEntryDataChanged = true;
        return;
    }
    WriteText(config, ConfigKey::ReminderText, JoinLines(s.message));
    WriteText(config, ConfigKey::ReminderSound, s.soundFile);
    WritePacked(config, ConfigKey::ReminderCheckBox, {s.onTop ? 1 : 0, s.playSound ? 1 : 0, s.cycle ? 1 : 0});
    WriteInt(config, ConfigKey::ReminderComboBox, s.delay);
}

void ReminderSetup::askToAdd(Text question, WindowHandle owner) {
    if (prompter_.AskYesNo(LoadText(question), PromptIcon::Information)) AddSoundFile(owner);
}

bool ReminderSetup::Store(WindowHandle owner) {
    if (state_.playSound && !settings_.Flag(SettingsFlag::UseSpeaker) && Trim(state_.soundFile).empty()) {
        askToAdd(Text::AskAddSoundFile, owner);
        return false;
    }
    StoreReminderSettings(config_, perEntry_, state_);
    return true;
}

bool ReminderSetup::AddSoundFile(WindowHandle owner) {
    const FileDialogResult chosen =
        ShowFileDialog(dialogs_, owner, FileDialogMode::Open, LoadText(Text::AudioFileFilter),
                       settings_.Flag(SettingsFlag::ResolveShortcuts));
    if (!chosen.ok || chosen.paths.empty()) return false;
    state_.soundFile = chosen.paths.front();
    return true;
}

bool ReminderSetup::Play(WindowHandle owner) {
    if (Trim(state_.soundFile).empty()) {
        askToAdd(Text::AskAddSoundToPlay, owner);
        return false;
    }
    audio_.PlaySoundFile(state_.soundFile, SoundAlias::WenZiTiShi);
    return true;
}

void ReminderPopupModel::Load() {
    if (!reminder_.playSound) return;
    speaker_ = settings_.Flag(SettingsFlag::UseSpeaker);
    if (speaker_) {
        audio_.Beep(200, 1000);
        if (reminder_.cycle) soundIntervalMs_ = 2000;
    } else if (!Trim(reminder_.soundFile).empty()) {
        // A file that cannot be played is reported once, not again at every cycle.
        if (audio_.PlaySoundFile(reminder_.soundFile, SoundAlias::WenZiTiShi1)) soundIntervalMs_ = 100;
    }
}

std::string ReminderPopupModel::CloseCaption() const {
    if (!AutoCloses()) return LoadText(Text::ButtonClose);
    return FormatText(LoadText(Text::ButtonCloseCounting), {std::to_string(remaining_)});
}

bool ReminderPopupModel::AutoCloseTick() {
    if (remaining_ <= 0) return true;
    --remaining_;
    return false;
}

bool ReminderPopupModel::SoundTick() {
    if (speaker_) {
        audio_.Beep(200, 1000);
        return true;
    }
    if (!audio_.IsSoundStopped(SoundAlias::WenZiTiShi1)) return true;
    if (!reminder_.cycle || !audio_.PlaySoundFile(reminder_.soundFile, SoundAlias::WenZiTiShi1)) soundIntervalMs_ = 0;
    return soundIntervalMs_ != 0;
}

void ReminderPopupModel::Closing() {
    soundIntervalMs_ = 0;
    audio_.CloseSound(SoundAlias::WenZiTiShi1);
}

}  // namespace vlm
