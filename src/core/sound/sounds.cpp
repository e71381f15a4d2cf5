#include "core/sound/sounds.h"

namespace vlm {

void Sounds::ApplySettings() {
    hourly.SetOn(settings_.Flag(SettingsFlag::ChimeHourly));
    halfHourly.SetOn(settings_.Flag(SettingsFlag::ChimeHalfHourly));
    if (settings_.Flag(SettingsFlag::BackgroundMusic) && !music.Playing()) music.Start();
}

void Sounds::TryFile(const std::string& path, SoundAlias alias) {
    if (alias == SoundAlias::BaoShi)
        hourly.Play(path);
    else if (alias == SoundAlias::BaoShi1)
        halfHourly.Play(path);
    else
        audio_.PlaySoundFile(path, alias);
}

void Sounds::CloseAll() {
    music.Stop();
    hourly.Stop();
    halfHourly.Stop();
    audio_.CloseAll();
}

}  // namespace vlm
