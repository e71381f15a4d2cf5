// The background music: the checked files of the background-music list played one after
// the other under one alias (TmrBackWave watches for the end of each), then either from
// the first again ("Cycle play") or to the end.
#pragma once

#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "core/lists/item_list.h"
#include "core/sound/audio.h"

namespace vlm {

class BackgroundMusic {
public:
    BackgroundMusic(Audio& audio, ListServices& lists, const AppSettings& settings)
        : audio_(audio), lists_(lists), settings_(settings) {}

    // StartBackgroundMusic: the playlist from the list as stored, shortcuts replaced by their
    // targets; its first file plays. Without a checked item nothing plays.
    void Start();
    // A tick of TmrBackWave: once the file has ended, the next one; after the last, the
    // first again with "Cycle play", otherwise the end of the music.
    void Tick();
    // The music stopped and the playlist emptied ("Stop" in the settings dialog, exit).
    void Stop();
    // Whether TmrBackWave runs.
    bool Playing() const { return !playlist_.empty(); }

    const std::vector<std::string>& Playlist() const { return playlist_; }
    size_t Position() const { return position_; }

private:
    void play(size_t position);

    Audio& audio_;
    ListServices& lists_;
    const AppSettings& settings_;
    std::vector<std::string> playlist_;
    size_t position_ = 0;
    // Whether a file of the current pass could be played: a cycle through files that all
    // fail would report their errors for ever.
    bool playedThisPass_ = false;
    // A file that cannot be played is reported in a box; the ticks that come meanwhile wait.
    bool inTick_ = false;
};

}  // namespace vlm
