// The hourly chime (TmrBaoShi) and the half-hourly chime (TmrBaoShi1): each sounds once at
// exactly its second of the hour, hh:00:00 or hh:30:00, read from the one-second clock so
// that a late timer callback neither skips that second nor sees it twice. A chime file
// that starts is watched until its sound has ended (TmrIsBaoShi, TmrIsBaoShi1).
#pragma once

#include "core/config/app_settings.h"
#include "core/scheduling/second_pacer.h"
#include "core/sound/audio.h"
#include "platform/clock.h"

namespace vlm {

enum class ChimeKind { Hourly, HalfHourly };

class Chime {
public:
    Chime(ChimeKind kind, Audio& audio, Clock& clock, const AppSettings& settings)
        : kind_(kind), audio_(audio), clock_(clock), settings_(settings) {}

    // Its clock on or off; switched on, the current second counts as already seen.
    void SetOn(bool on);
    bool On() const { return on_; }
    // A callback of its clock: each second since the last one is looked at once.
    void OnTimer();
    // The delay until the next callback is wanted: just after the next second begins.
    int NextDelayMs();

    // A file played under this chime's alias (the settings dialog's Play), watched until
    // its sound has ended like the chime's own, so the alias is closed afterwards.
    void Play(const std::string& path);
    // The release watch: on from the start of a chime file until its sound has ended.
    bool Releasing() const { return releasing_; }
    void ReleaseTick();
    // Exit: the clock and the release watch off (the sound is closed with every alias).
    void Stop() { on_ = releasing_ = false; }

private:
    void sound();
    SoundAlias alias() const { return kind_ == ChimeKind::Hourly ? SoundAlias::BaoShi : SoundAlias::BaoShi1; }

    ChimeKind kind_;
    Audio& audio_;
    Clock& clock_;
    const AppSettings& settings_;
    SecondPacer pacer_;
    bool on_ = false;
    bool releasing_ = false;
};

}  // namespace vlm
