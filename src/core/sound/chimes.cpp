#include "core/sound/chimes.h"

#include <cstdint>
#include <vector>

namespace vlm {

void Chime::SetOn(bool on) {
    if (on && !on_) pacer_.Start(LinearMilliseconds(clock_.Local()), clock_.TickCount64());
    on_ = on;
}

void Chime::OnTimer() {
    if (!on_) return;
    const std::vector<std::int64_t> due = pacer_.Due(LinearMilliseconds(clock_.Local()), clock_.TickCount64());
    // The half-hour chime sounds only at minute 30: the full hour is the hourly chime's.
    const int minute = kind_ == ChimeKind::Hourly ? 0 : 30;
    for (std::int64_t s : due) {
        const LocalTime t = FromLinearSeconds(s);
        if (t.minute == minute && t.second == 0) sound();
    }
}

int Chime::NextDelayMs() { return SecondPacer::NextDelayMs(LinearMilliseconds(clock_.Local())); }

void Chime::sound() {
    const bool hourly = kind_ == ChimeKind::Hourly;
    if (settings_.Flag(SettingsFlag::UseSpeaker)) {
        audio_.Beep(hourly ? 300 : 400, 1000);
        return;
    }
    Play(settings_.SoundFiles[hourly ? 1 : 2]);
}

void Chime::Play(const std::string& path) {
    audio_.PlaySoundFile(path, alias());
    releasing_ = true;
}

void Chime::ReleaseTick() {
    if (releasing_ && audio_.IsSoundStopped(alias())) releasing_ = false;
}

}  // namespace vlm
