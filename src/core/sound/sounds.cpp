#include "core/sound/sounds.h"

namespace vlm {

void Sounds::ApplySettings() {
    hourly.SetOn(settings_.Flag(SettingsFlag::ChimeHourly));
    halfHourly.SetOn(settings_.Flag(SettingsFlag::ChimeHalfHourly));
    if (settings_.Flag(SettingsFlag::BackgroundMusic) && !music.Playing()) music.Start();
}

void Sounds::CloseAll() {
    music.Stop();
    hourly.Stop();
    halfHourly.Stop();
    audio_.CloseAll();
}

}  // namespace vlm
