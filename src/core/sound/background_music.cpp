#include "core/sound/background_music.h"

#include "base/errors.h"

namespace vlm {

void BackgroundMusic::play(size_t position) {
    position_ = position;
    if (audio_.PlaySoundFile(playlist_[position], SoundAlias::BackWave)) playedThisPass_ = true;
}

void BackgroundMusic::Start() {
    std::vector<std::string> checked = CheckedItemsForUse(lists_, ListKind::BackgroundMusic);
    if (checked.empty()) return;
    for (std::string& path : checked) RunStep([&] { path = PointToShortcutTarget(lists_.helpers, path); });
    playlist_ = std::move(checked);
    playedThisPass_ = false;
    inTick_ = true;
    play(0);
    inTick_ = false;
}

void BackgroundMusic::Tick() {
    if (inTick_ || playlist_.empty() || !audio_.IsSoundStopped(SoundAlias::BackWave)) return;
    inTick_ = true;
    if (position_ + 1 < playlist_.size()) {
        play(position_ + 1);
    } else if (settings_.Flag(SettingsFlag::BackgroundMusicLoop) && playedThisPass_) {
        playedThisPass_ = false;
        play(0);
    } else {
        playlist_.clear();
        position_ = 0;
    }
    inTick_ = false;
}

void BackgroundMusic::Stop() {
    audio_.CloseSound(SoundAlias::BackWave);
    playlist_.clear();
    position_ = 0;
}

}  // namespace vlm
