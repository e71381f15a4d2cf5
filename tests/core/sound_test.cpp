#include <gtest/gtest.h>

#include <cctype>

#include "core/sound/sounds.h"
#include "support/fake_list_services.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_sound.h"
#include "test_support.h"

namespace vlm {
namespace {

using Commands = std::vector<std::string>;

std::string ToLower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct AudioFixture {
    FakeClock clock{{2026, 12, 15, 9, 59, 58, 300}};
    FakeSound sound;
    Audio audio{sound, clock};
    ErrorRecorder errors;
};

// --- Playing, closing, watching -------------------------------------------------------------

TEST(Audio, PlaysUnderItsAliasAndReleasesItOnceTheSoundHasEnded) {
    AudioFixture f;
    f.sound.AddFile("C:\\My Music\\ding.wav", "C:\\MYMUSI~1\\DING.WAV", 2000);
    EXPECT_TRUE(f.audio.PlaySoundFile("C:\\My Music\\ding.wav", SoundAlias::BaoShi));
    EXPECT_EQ(f.sound.commands,
              (Commands{"close BaoShi", "open \"C:\\MYMUSI~1\\DING.WAV\" alias BaoShi",
                        "set BaoShi time format milliseconds", "status BaoShi length", "play BaoShi"}));
    f.sound.commands.clear();
    EXPECT_FALSE(f.audio.IsSoundStopped(SoundAlias::BaoShi));
    f.sound.Finish("BaoShi");
    EXPECT_TRUE(f.audio.IsSoundStopped(SoundAlias::BaoShi));
    EXPECT_EQ(f.sound.commands, (Commands{"status BaoShi mode", "status BaoShi mode", "close BaoShi"}));
    EXPECT_FALSE(f.sound.IsOpen("BaoShi"));
    EXPECT_TRUE(f.errors.errors.empty());
}

TEST(Audio, AFileThatCannotBeOpenedIsReportedInMciWordsAndLeavesTheAliasClosed) {
    AudioFixture f;
    EXPECT_FALSE(f.audio.PlaySoundFile("C:\\gone.wav", SoundAlias::TaskTip));
    EXPECT_EQ(f.sound.commands, (Commands{"close TaskTip", "open \"\" alias TaskTip", "close TaskTip"}));
    EXPECT_EQ(f.errors.errors, (std::vector<std::string>{"MCI error 275"}));
}

TEST(Audio, AnAliasNeverOpenedCountsAsStoppedAndNothingIsClosed) {
    AudioFixture f;
    EXPECT_TRUE(f.audio.IsSoundStopped(SoundAlias::WenZiTiShi));
    EXPECT_EQ(f.sound.commands, (Commands{"status WenZiTiShi mode"}));
}

// A device that reports "playing" for ever (MIDI without a synthesizer) counts as ended
// once its length and a quarter and five seconds have passed; an hour when MCI does not
// know the length.
TEST(Audio, ADeviceThatNeverReportsItsEndIsReleasedAfterItsBound) {
    struct Case {
        std::optional<unsigned> lengthMs;
        std::int64_t stillPlayingAt, endedAt;
    } cases[] = {{4000, 4000 + 1000 + 5000, 4000 + 1000 + 5001}, {std::nullopt, 3600 * 1000, 3600 * 1000 + 1}};
    for (const auto& c : cases) {
        AudioFixture f;
        f.sound.AddFile("C:\\tune.mid", "C:\\TUNE.MID", c.lengthMs);
        f.audio.PlaySoundFile("C:\\tune.mid", SoundAlias::BackWave);
        f.clock.Advance(c.stillPlayingAt);
        EXPECT_FALSE(f.audio.IsSoundStopped(SoundAlias::BackWave));
        f.clock.Advance(c.endedAt - c.stillPlayingAt);
        EXPECT_TRUE(f.audio.IsSoundStopped(SoundAlias::BackWave));
        EXPECT_FALSE(f.sound.IsOpen("BackWave"));
    }
}

// --- Chimes --------------------------------------------------------------------------------

struct ChimeFixture : AudioFixture {
    AppSettings settings = AppSettings::Defaults();
    Chime hourly{ChimeKind::Hourly, audio, clock, settings};
    Chime halfHourly{ChimeKind::HalfHourly, audio, clock, settings};
    std::vector<std::string> heard;  // "hh:mm:ss alias" at the callback that started it

    ChimeFixture() {
        sound.AddFile("C:\\hour.wav", "C:\\HOUR.WAV");
        sound.AddFile("C:\\half.wav", "C:\\HALF.WAV");
        settings.SoundFiles[1] = "C:\\hour.wav";
        settings.SoundFiles[2] = "C:\\half.wav";
    }
    // Callbacks of both clocks after each step (ms).
    void run(const std::vector<int>& steps) {
        for (int step : steps) {
            clock.Advance(step);
            const size_t before = sound.commands.size() + sound.beeps.size();
            hourly.OnTimer();
            halfHourly.OnTimer();
            if (sound.commands.size() + sound.beeps.size() == before) continue;
            const LocalTime t = clock.Local();
            char at[16];
            std::snprintf(at, sizeof at, "%02d:%02d:%02d", t.hour, t.minute, t.second);
            for (const char* alias : {"BaoShi", "BaoShi1"})
                if (!sound.Playing(alias).empty()) heard.push_back(std::string(at) + " " + alias);
            for (const auto& [frequency, ms] : sound.beeps)
                heard.push_back(std::string(at) + " beep " + std::to_string(frequency) + "/" + std::to_string(ms));
            sound.open.clear();
            sound.beeps.clear();
        }
    }
    static std::vector<int> seconds(int n) { return std::vector<int>(static_cast<size_t>(n), 1000); }
};

TEST(Chimes, EachSoundsOnceAtItsSecondOfTheHour) {
    struct Case {
        const char* name;
        bool hourly, halfHourly, speaker;
        LocalTime on;  // when the chimes are switched on
        std::vector<int> steps;
        std::vector<std::string> heard;
    } cases[] = {
        {"full and half hour",
         true,
         true,
         false,
         {2026, 12, 15, 9, 59, 58, 300},
         ChimeFixture::seconds(1810),
         {"10:00:00 BaoShi", "10:30:00 BaoShi1"}},
        {"the half-hour chime alone: not at the full hour",
         false,
         true,
         false,
         {2026, 12, 15, 9, 59, 58, 300},
         ChimeFixture::seconds(1810),
         {"10:30:00 BaoShi1"}},
        {"a callback 1.5 s late across the hour",
         true,
         false,
         false,
         {2026, 12, 15, 9, 59, 58, 700},
         {1000, 1500, 1000, 1000},
         {"10:00:01 BaoShi"}},
        {"two early callbacks within 10:00:00: once",
         true,
         false,
         false,
         {2026, 12, 15, 9, 59, 59, 300},
         {500, 200, 300, 1000},
         {"10:00:00 BaoShi"}},
        {"switched on at 10:00:00.3: that second is over, none at 10:00:01",
         true,
         true,
         false,
         {2026, 12, 15, 10, 0, 0, 300},
         ChimeFixture::seconds(5),
         {}},
        {"the speaker instead of the files",
         true,
         true,
         true,
         {2026, 12, 15, 9, 59, 58, 300},
         ChimeFixture::seconds(1810),
         {"10:00:00 beep 300/1000", "10:30:00 beep 400/1000"}},
    };
    for (const auto& c : cases) {
        ChimeFixture f;
        f.clock.Set(c.on);
        f.settings.SetFlag(SettingsFlag::UseSpeaker, c.speaker);
        f.hourly.SetOn(c.hourly);
        f.halfHourly.SetOn(c.halfHourly);
        f.run(c.steps);
        EXPECT_EQ(f.heard, c.heard) << c.name;
        if (c.speaker) {
            for (const auto& command : f.sound.commands) EXPECT_NE(command.rfind("open", 0), 0u) << c.name;
        }
    }
}

TEST(Chimes, TheReleaseWatchRunsUntilTheChimeHasEnded) {
    ChimeFixture f;
    f.clock.Set({2026, 12, 15, 9, 59, 59, 300});
    f.hourly.SetOn(true);
    f.run({1000});
    ASSERT_TRUE(f.hourly.Releasing());
    f.sound.open["BaoShi"] = {"C:\\HOUR.WAV", "playing"};
    f.hourly.ReleaseTick();
    EXPECT_TRUE(f.hourly.Releasing());
    f.sound.Finish("BaoShi");
    f.hourly.ReleaseTick();
    EXPECT_FALSE(f.hourly.Releasing());
    EXPECT_FALSE(f.sound.IsOpen("BaoShi"));
}

TEST(Chimes, AMissingFileIsToldOnceAndItsWatchEndsOnTheNextTick) {
    ChimeFixture f;
    f.settings.SoundFiles[1] = "C:\\missing.wav";
    f.clock.Set({2026, 12, 15, 9, 59, 59, 300});
    f.hourly.SetOn(true);
    f.run(ChimeFixture::seconds(3));
    EXPECT_EQ(f.errors.errors, (std::vector<std::string>{"MCI error 275"}));
    EXPECT_TRUE(f.hourly.Releasing());
    f.hourly.ReleaseTick();
    EXPECT_FALSE(f.hourly.Releasing());
}

// --- Background music ------------------------------------------------------------------------

struct MusicFixture : AudioFixture, test::FakeListServices {
    AppSettings settings = AppSettings::Defaults();
    Sounds sounds{audio, clock, lists, settings};
    BackgroundMusic& music = sounds.music;

    explicit MusicFixture(const std::string& list) {
        files.Put("C:\\App\\bs.txt", list);
        for (const char* name : {"A", "B", "C", "D"})
            sound.AddFile("C:\\" + ToLower(name) + ".wav", std::string("C:\\") + name + ".WAV");
    }
    // What plays after each tick until the music ends (at most `ticks` ticks, each song
    // ending before the next tick).
    std::vector<std::string> played(int ticks) {
        std::vector<std::string> heard;
        for (int i = 0; i < ticks && music.Playing(); ++i) {
            heard.push_back(sound.Playing("BackWave"));
            sound.Finish("BackWave");
            music.Tick();
        }
        if (!music.Playing()) heard.push_back("end");
        return heard;
    }
};

TEST(Sounds, AChimeFileTriedIsClosedOnceItHasEndedAsTheChimeItselfWouldBe) {
    MusicFixture f("");
    f.sound.AddFile("C:\\hour.wav", "C:\\HOUR.WAV");
    for (SoundAlias alias : {SoundAlias::BaoShi, SoundAlias::BaoShi1}) {
        Chime& chime = alias == SoundAlias::BaoShi ? f.sounds.hourly : f.sounds.halfHourly;
        const std::string name = AliasName(alias);
        f.sounds.TryFile("C:\\hour.wav", alias);
        EXPECT_EQ(f.sound.Playing(name), "C:\\HOUR.WAV") << name;
        ASSERT_TRUE(chime.Releasing()) << name;
        chime.ReleaseTick();
        EXPECT_TRUE(f.sound.IsOpen(name)) << name;
        f.sound.Finish(name);
        chime.ReleaseTick();
        EXPECT_FALSE(chime.Releasing()) << name;
        EXPECT_FALSE(f.sound.IsOpen(name)) << name;
    }
    // The warning sound is the dialog's own: it closes it when it closes.
    f.sounds.TryFile("C:\\hour.wav", SoundAlias::TaskTip);
    EXPECT_FALSE(f.sounds.hourly.Releasing() || f.sounds.halfHourly.Releasing());
    EXPECT_TRUE(f.errors.errors.empty());
}

TEST(BackgroundMusic, PlaysTheCheckedFilesInListOrderThenEndsOrCycles) {
    struct Case {
        bool cycle;
        std::vector<std::string> heard;
    } cases[] = {
        {false, {"C:\\A.WAV", "C:\\C.WAV", "C:\\D.WAV", "end"}},
        {true, {"C:\\A.WAV", "C:\\C.WAV", "C:\\D.WAV", "C:\\A.WAV", "C:\\C.WAV"}},
    };
    for (const auto& c : cases) {
        MusicFixture f("1C:\\a.wav\r\n0C:\\b.wav\r\n1C:\\song.lnk\r\n1C:\\d.wav\r\n");
        f.helpers.shortcuts["C:\\song.lnk"] = "C:\\c.wav";
        f.settings.SetFlag(SettingsFlag::BackgroundMusicLoop, c.cycle);
        f.music.Start();
        EXPECT_EQ(f.played(5), c.heard);
        EXPECT_EQ(f.music.Playlist().empty(), !c.cycle);
    }
}

TEST(BackgroundMusic, SettingsStartItOnlyWithACheckedItemAndOnlyOnce) {
    MusicFixture none("0C:\\a.wav\r\n");
    none.settings.SetFlag(SettingsFlag::BackgroundMusic, true);
    none.sounds.ApplySettings();
    EXPECT_FALSE(none.music.Playing());
    EXPECT_TRUE(none.sound.commands.empty());

    MusicFixture some("1C:\\a.wav\r\n1C:\\b.wav\r\n");
    some.sounds.ApplySettings();
    EXPECT_FALSE(some.music.Playing());  // "Play background music" is off
    some.settings.SetFlag(SettingsFlag::BackgroundMusic, true);
    some.sounds.ApplySettings();
    some.sound.Finish("BackWave");
    some.music.Tick();
    some.sounds.ApplySettings();  // already playing: goes on with the second file
    EXPECT_EQ(some.sound.Playing("BackWave"), "C:\\B.WAV");
    // Switching it off does not stop it.
    some.settings.SetFlag(SettingsFlag::BackgroundMusic, false);
    some.sounds.ApplySettings();
    EXPECT_TRUE(some.music.Playing());
    some.sounds.CloseAll();
    EXPECT_FALSE(some.music.Playing());
    EXPECT_TRUE(some.sound.open.empty());
}

TEST(BackgroundMusic, AFileWhoseDeviceNeverEndsDoesNotHoldUpThePlaylist) {
    MusicFixture f("1C:\\tune.mid\r\n1C:\\b.wav\r\n");
    f.sound.AddFile("C:\\tune.mid", "C:\\TUNE.MID", 2000);
    f.music.Start();
    f.clock.Advance(7000);
    f.music.Tick();
    EXPECT_EQ(f.sound.Playing("BackWave"), "C:\\TUNE.MID");
    f.clock.Advance(501);
    f.music.Tick();
    EXPECT_EQ(f.sound.Playing("BackWave"), "C:\\B.WAV");
}

TEST(BackgroundMusic, ACycleOfFilesThatCannotBePlayedEndsAfterOnePass) {
    MusicFixture f("1C:\\gone1.wav\r\n1C:\\gone2.wav\r\n");
    f.settings.SetFlag(SettingsFlag::BackgroundMusicLoop, true);
    f.music.Start();
    for (int i = 0; i < 5; ++i) f.music.Tick();
    EXPECT_FALSE(f.music.Playing());
    EXPECT_EQ(f.errors.errors.size(), 2u);
}

}  // namespace
}  // namespace vlm
