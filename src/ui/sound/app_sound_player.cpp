#include "ui/sound/app_sound_player.h"

#include "base/errors.h"

namespace vlm {

namespace {
constexpr char kClassName[] = "VelmoraSound";
constexpr UINT kWatchMs = 100;
}  // namespace

void AppSoundPlayer::setTimer(UINT_PTR id, bool on, UINT ms, bool rearm) {
    if (on && (!running_[id] || rearm)) SetTimer(hwnd_, id, ms, nullptr);
    if (!on && running_[id]) KillTimer(hwnd_, id);
    running_[id] = on;
}

void AppSoundPlayer::sync(UINT_PTR ticked) {
    if (!hwnd_ && !CreateFrame({kClassName, "", 0, 0, HWND_MESSAGE})) return;
    setTimer(kTmrBaoShi, sounds_.hourly.On(), static_cast<UINT>(sounds_.hourly.NextDelayMs()), ticked == kTmrBaoShi);
    setTimer(kTmrBaoShi1, sounds_.halfHourly.On(), static_cast<UINT>(sounds_.halfHourly.NextDelayMs()),
             ticked == kTmrBaoShi1);
    setTimer(kTmrIsBaoShi, sounds_.hourly.Releasing(), kWatchMs);
    setTimer(kTmrIsBaoShi1, sounds_.halfHourly.Releasing(), kWatchMs);
    setTimer(kTmrBackWave, sounds_.music.Playing(), kWatchMs);
}

void AppSoundPlayer::ApplySettings() {
    RunStep([&] { sounds_.ApplySettings(); });
    sync();
}

void AppSoundPlayer::StartBackgroundMusic() {
    RunStep([&] { sounds_.music.Start(); });
    sync();
}

void AppSoundPlayer::StopBackgroundMusic() {
    RunStep([&] { sounds_.music.Stop(); });
    sync();
}

void AppSoundPlayer::PlaySoundFile(const std::string& path, SoundAlias alias) {
    RunStep([&] { sounds_.TryFile(path, alias); });
    sync();  // a chime's alias is watched until its sound has ended
}

void AppSoundPlayer::CloseSound(SoundAlias alias) {
    RunStep([&] { sounds_.Player().CloseSound(alias); });
}

void AppSoundPlayer::CloseAll() {
    RunStep([&] { sounds_.CloseAll(); });
    sync();
}

void AppSoundPlayer::OnTimer(UINT_PTR id) {
    // Aimed again first: a chime whose file cannot be played waits in a message box.
    if (id == kTmrBaoShi || id == kTmrBaoShi1) sync(id);
    switch (id) {
        case kTmrBaoShi: sounds_.hourly.OnTimer(); break;
        case kTmrBaoShi1: sounds_.halfHourly.OnTimer(); break;
        case kTmrIsBaoShi: sounds_.hourly.ReleaseTick(); break;
        case kTmrIsBaoShi1: sounds_.halfHourly.ReleaseTick(); break;
        case kTmrBackWave: sounds_.music.Tick(); break;
    }
    sync();
}

}  // namespace vlm
