// The sound companion of the main window: the chimes' one-second clocks (TmrBaoShi,
// TmrBaoShi1), their release watches (TmrIsBaoShi, TmrIsBaoShi1) and the playlist's watch
// (TmrBackWave), each running only while it has work. The timers live on a message-only
// window of their own; the decisions are Sounds'.
#pragma once

#include <windows.h>

#include <array>

#include "core/sound/sounds.h"
#include "ui/common/window.h"
#include "ui/common/companions.h"

namespace vlm {

class AppSoundPlayer : public SoundPlayer, private Window {
public:
    explicit AppSoundPlayer(Sounds& sounds) : sounds_(sounds) {}

    void ApplySettings() override;
    void StartBackgroundMusic() override;
    void StopBackgroundMusic() override;
    bool BackgroundMusicPlaying() override { return sounds_.music.Playing(); }
    void PlaySoundFile(const std::string& path, SoundAlias alias) override;
    void CloseSound(SoundAlias alias) override;
    void CloseAll() override;

    // The timer that runs for each, for tests.
    enum TimerId : UINT_PTR { kTmrBaoShi = 1, kTmrBaoShi1, kTmrIsBaoShi, kTmrIsBaoShi1, kTmrBackWave };
    bool TimerRuns(TimerId id) const { return running_[id]; }

private:
    void OnTimer(UINT_PTR id) override;
    // The timers as the sounds need them; a chime clock that ticked is aimed at the next
    // second again.
    void sync(UINT_PTR ticked = 0);
    void setTimer(UINT_PTR id, bool on, UINT ms, bool rearm = false);

    Sounds& sounds_;
    std::array<bool, kTmrBackWave + 1> running_{};
};

}  // namespace vlm
