#include "core/execution/pre_task_reminder.h"

#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

void PreTaskReminder::Load(const TaskSelection& selection, int request) {
    atOnce_ = request >= kAtOnceRequest;
    names_.clear();
    if (atOnce_) {
        names_ = "\r\n" + TaskName(static_cast<TaskKind>(request - kAtOnceRequest));
    } else {
        for (TaskKind kind : PerformingOrder(selection)) names_ += "\r\n" + TaskName(kind);
    }
    if (settings_.Flag(SettingsFlag::RemindPlaySound)) {
        if (settings_.Flag(SettingsFlag::UseSpeaker))
            audio_.Beep(200, 1000);
        else
            audio_.PlaySoundFile(settings_.SoundFiles[0], SoundAlias::TaskTip);
    }
    const int total = settings_.WarningSeconds();
    minutes_ = total / 60;
    seconds_ = total % 60;
}

std::string PreTaskReminder::TimeText() const {
    return PadNumber(minutes_, 2) + LoadText(Text::UnitMinutes) + "\r\n" + PadNumber(seconds_, 2) +
           LoadText(Text::UnitSeconds);
}

bool PreTaskReminder::Tick() {
    // Releases the alias once the sound has ended.
    audio_.IsSoundStopped(SoundAlias::TaskTip);
    const int s = seconds_;
    seconds_ = s - 1;
    if (minutes_ == 0 && s == 0) return true;
    if (s == 0) {
        --minutes_;
        seconds_ = 59;
    }
    return false;
}

std::vector<std::string> PreTaskReminder::PostponeCaptions() {
    std::vector<std::string> captions;
    for (int m : kPostponeMinutes) captions.push_back(FormatText(LoadText(Text::PostponeMinutes), {std::to_string(m)}));
    return captions;
}

int PreTaskReminder::Postpone(int index) {
    audio_.CloseSound(SoundAlias::TaskTip);
    const size_t i = index >= 0 && index < static_cast<int>(kPostponeMinutes.size()) ? static_cast<size_t>(index)
                                                                                       : kDefaultPostponeIndex;
    return kReminderPostpone + kPostponeMinutes[i];
}

int PreTaskReminder::Answer(int button) {
    audio_.CloseSound(SoundAlias::TaskTip);
    return button;
}

}  // namespace vlm
