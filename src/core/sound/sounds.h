// The program's own sounds: the two chimes and the background music, brought in line with
// the settings, and all of it ended at exit.
#pragma once

#include "core/sound/background_music.h"
#include "core/sound/chimes.h"

namespace vlm {

class Sounds {
public:
    Sounds(Audio& audio, Clock& clock, ListServices& lists, const AppSettings& settings)
        : hourly(ChimeKind::Hourly, audio, clock, settings),
          halfHourly(ChimeKind::HalfHourly, audio, clock, settings),
          music(audio, lists, settings),
          audio_(audio),
          settings_(settings) {}

    // Each chime's clock runs exactly while its setting is on; the background music starts
    // when it is on and not already playing (switching it off does not stop it).
    void ApplySettings();
    // Exit: the music and the chimes stopped, every alias closed.
    void CloseAll();
    // A sound file played to try it (the settings dialog's Play): under the hourly and
    // half-hourly chimes' aliases with their release watch, so the alias does not stay open.
    void TryFile(const std::string& path, SoundAlias alias);
    // The aliases of the files tried (the settings dialog's Stop).
    Audio& Player() { return audio_; }

    Chime hourly, halfHourly;
    BackgroundMusic music;

private:
    Audio& audio_;
    const AppSettings& settings_;
};

}  // namespace vlm
