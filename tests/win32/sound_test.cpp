#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include "core/sound/audio.h"
#include "support/fake_list_services.h"
#include "core/test_support.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_sound.h"
#include "platform/win32/system_clock.h"
#include "platform/win32/win_sound.h"
#include "support/scratch.h"
#include "support/screenshot.h"
#include "ui/sound/app_sound_player.h"

namespace vlm {
namespace {

void putLe(std::string& out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A mono 8 kHz 8-bit tone of that length.
std::string waveFile(unsigned ms) {
    const unsigned samples = 8 * ms;
    std::string f = "RIFF";
    putLe(f, 36 + samples, 4);
    f += "WAVEfmt ";
    putLe(f, 16, 4);
    putLe(f, 1, 2);     // PCM
    putLe(f, 1, 2);     // mono
    putLe(f, 8000, 4);  // samples per second
    putLe(f, 8000, 4);  // bytes per second
    putLe(f, 1, 2);     // block align
    putLe(f, 8, 2);     // bits per sample
    f += "data";
    putLe(f, samples, 4);
    for (unsigned i = 0; i < samples; ++i) f += static_cast<char>((i / 9) % 2 ? 0xA0 : 0x60);
    return f;
}

// One note of half a second.
std::string midiFile() {
    std::string f = "MThd";
    f += std::string("\0\0\0\x06\0\0\0\x01\0\x60", 10);
    f += "MTrk";
    f += std::string("\0\0\0\x0C\0\x90\x3C\x40\x60\x80\x3C\x40\0\xFF\x2F\0", 16);
    return f;
}

struct SoundFixture {
    SystemClock clock;
    WinSound sound;
    Audio audio{sound, clock};
    ErrorRecorder errors;
    std::string folder = test::NewScratchFolder("sound") + "with blank\\";
    SoundFixture() { CreateDirectoryA(folder.c_str(), nullptr); }
    ~SoundFixture() { audio.CloseAll(); }

    // Milliseconds until the alias is released (checked every 50 ms), or -1 after the limit.
    int msUntilStopped(SoundAlias alias, DWORD limitMs) {
        const DWORD start = GetTickCount();
        while (!audio.IsSoundStopped(alias)) {
            if (GetTickCount() - start > limitMs) return -1;
            Sleep(50);
        }
        return static_cast<int>(GetTickCount() - start);
    }
};

// scripts/test gives Wine an audio device (a PulseAudio sink that nobody hears); without
// one, Wine's wave device reports its sound ended at once.
bool realPlaybackExpected() { return GetEnvironmentVariableA("VLM_AUDIO_SINK", nullptr, 0) != 0; }

TEST(WinSound, AWaveFilePlaysForItsLengthFromAPathWithBlanks) {
    SoundFixture f;
    const std::string path = f.folder + "a tone.wav";
    test::WriteWholeFile(path, waveFile(1500));
    ASSERT_TRUE(f.audio.PlaySoundFile(path, SoundAlias::BaoShi)) << (f.errors.errors.empty() ? "" : f.errors.errors[0]);
    if (!realPlaybackExpected()) GTEST_SKIP() << "no audio device for Wine";
    ASSERT_GT(waveOutGetNumDevs(), 0u) << "the PulseAudio sink is not reachable";
    const int ms = f.msUntilStopped(SoundAlias::BaoShi, 5000);
    EXPECT_GE(ms, 1300);
    // It ended by itself, long before the bound that would release a device that never ends.
    EXPECT_LT(ms, 4000);
    EXPECT_TRUE(f.errors.errors.empty());
}

TEST(WinSound, AFileMciCannotOpenIsToldInMciWords) {
    SoundFixture f;
    EXPECT_FALSE(f.audio.PlaySoundFile(f.folder + "missing.wav", SoundAlias::TaskTip));
    ASSERT_EQ(f.errors.errors.size(), 1u);
    EXPECT_FALSE(f.errors.errors[0].empty());
    std::string mode;
    EXPECT_NE(f.sound.SendMci("status TaskTip mode", &mode), 0u);  // closed again
    EXPECT_TRUE(f.audio.IsSoundStopped(SoundAlias::TaskTip));
}

// A device may report "playing" long after its sound (Wine's MIDI without a synthesizer
// does so for ever): half a second of MIDI is let go at the latest after its bound.
TEST(WinSound, ASoundIsReleasedByItsBoundAtTheLatest) {
    SoundFixture f;
    const std::string path = f.folder + "note.mid";
    test::WriteWholeFile(path, midiFile());
    ASSERT_TRUE(f.audio.PlaySoundFile(path, SoundAlias::BackWave))
        << (f.errors.errors.empty() ? "" : f.errors.errors[0]);
    const int ms = f.msUntilStopped(SoundAlias::BackWave, 9000);
    EXPECT_GE(ms, 0);
    EXPECT_LE(static_cast<std::uint64_t>(ms), Audio::EndedAfterMs(500) + 500);
}

// The sound timers run only while they have work: a chime's clock while its setting is on,
// the playlist's watch while music plays.
TEST(AppSoundPlayer, ItsTimersRunOnlyWhileTheyHaveWork) {
    FakeClock clock;
    FakeSound sound;
    Audio audio{sound, clock};
    test::FakeListServices f;
    AppSettings settings = AppSettings::Defaults();
    Sounds sounds{audio, clock, f.lists, settings};
    AppSoundPlayer player{sounds};
    using P = AppSoundPlayer;
    auto running = [&] {
        std::string on;
        for (auto id : {P::kTmrBaoShi, P::kTmrBaoShi1, P::kTmrIsBaoShi, P::kTmrIsBaoShi1, P::kTmrBackWave})
            on += player.TimerRuns(id) ? "1" : "0";
        return on;
    };
    player.ApplySettings();
    EXPECT_EQ(running(), "00000");
    settings.SetFlag(SettingsFlag::ChimeHalfHourly, true);
    player.ApplySettings();
    EXPECT_EQ(running(), "01000");

    f.files.Put("C:\\App\\bs.txt", "1C:\\a.wav\r\n");
    sound.AddFile("C:\\a.wav", "C:\\A.WAV");
    player.StartBackgroundMusic();
    EXPECT_EQ(running(), "01001");
    EXPECT_TRUE(player.BackgroundMusicPlaying());
    sound.Finish("BackWave");
    for (int waited = 0; waited < 2000 && player.TimerRuns(P::kTmrBackWave); waited += 20) test::Pump(20);
    EXPECT_EQ(running(), "01000");

    settings.SetFlag(SettingsFlag::ChimeHalfHourly, false);
    player.ApplySettings();
    EXPECT_EQ(running(), "00000");
    player.StartBackgroundMusic();
    player.CloseAll();
    EXPECT_EQ(running(), "00000");
    EXPECT_TRUE(sound.open.empty());
}

}  // namespace
}  // namespace vlm
