#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/execution/pre_task_reminder.h"
#include "core/execution/reminder_message.h"
#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_sound.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/scripted_file_dialogs.h"
#include "platform/fakes/scripted_prompter.h"
#include "test_support.h"

namespace vlm {
namespace {

using T = TaskKind;
using Lines = std::vector<std::string>;

struct SoundFixture {
    FakeClock clock;
    FakeSound sound;
    Audio audio{sound, clock};
    AppSettings settings = AppSettings::Defaults();
    ErrorRecorder errors;
};

// --- frmTx ---------------------------------------------------------------------------------

// The time shown at loading and after each tick, until it answers Ok by itself.
std::vector<std::string> countdown(PreTaskReminder& r, int limit) {
    std::vector<std::string> shown{r.TimeText()};
    for (int tick = 1; tick <= limit; ++tick) {
        if (r.Tick()) {
            shown.push_back("Ok on tick " + std::to_string(tick));
            break;
        }
        shown.push_back(r.TimeText());
    }
    return shown;
}

TEST(PreTaskReminderWindow, CountsDownAndAnswersOkOneTickAfterZero) {
    struct Case {
        int position;  // SettingsChoices 0
        std::vector<std::string> first;
        std::string last;
    } cases[] = {
        {58, {"00Minutes\r\n59Seconds", "00Minutes\r\n58Seconds"}, "Ok on tick 60"},
        {59, {"01Minutes\r\n00Seconds", "00Minutes\r\n59Seconds"}, "Ok on tick 61"},
        {0, {"00Minutes\r\n01Seconds", "00Minutes\r\n00Seconds"}, "Ok on tick 2"},
        {60, {"02Minutes\r\n00Seconds", "01Minutes\r\n59Seconds"}, "Ok on tick 121"},
    };
    for (const auto& c : cases) {
        SoundFixture f;
        f.settings.SettingsChoices[0] = c.position;
        PreTaskReminder r(f.audio, f.settings);
        r.Load({}, 0);
        const auto shown = countdown(r, 200);
        EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 2), c.first) << c.position;
        EXPECT_EQ(shown[shown.size() - 2], "00Minutes\r\n00Seconds") << c.position;
        EXPECT_EQ(shown.back(), c.last) << c.position;
    }
}

TEST(PreTaskReminderWindow, NamesTheSelectionInPerformingOrderOrTheAtOnceKindAlone) {
    SoundFixture f;
    TaskSelection selection;
    for (T k : {T::Standby, T::CloseMonitor, T::Lock}) selection.Tick(k);
    PreTaskReminder timed(f.audio, f.settings);
    timed.Load(selection, 0);
    EXPECT_EQ(timed.TaskNames(), "\r\nLock\r\nClose monitor\r\nStandby");
    EXPECT_FALSE(timed.AtOnce());

    PreTaskReminder atOnce(f.audio, f.settings);
    atOnce.Load(selection, kAtOnceRequest + static_cast<int>(T::Hibernate));
    EXPECT_EQ(atOnce.TaskNames(), "\r\nHibernate");
    EXPECT_TRUE(atOnce.AtOnce());
}

TEST(PreTaskReminderWindow, PlaysItsSoundOrSoundsTheSpeakerAndEndsItWithTheAnswer) {
    SoundFixture f;
    f.sound.AddFile("C:\\tip.wav", "C:\\TIP.WAV");
    f.settings.SoundFiles[0] = "C:\\tip.wav";
    f.settings.SetFlag(SettingsFlag::RemindPlaySound, true);
    PreTaskReminder r(f.audio, f.settings);
    r.Load({}, 0);
    EXPECT_EQ(f.sound.Playing("TaskTip"), "C:\\TIP.WAV");
    r.Tick();
    EXPECT_EQ(f.sound.commands.back(), "status TaskTip mode");
    EXPECT_EQ(r.Answer(kReminderCancel), kReminderCancel);
    EXPECT_FALSE(f.sound.IsOpen("TaskTip"));

    SoundFixture speaker;
    speaker.settings.SetFlag(SettingsFlag::RemindPlaySound, true);
    speaker.settings.SetFlag(SettingsFlag::UseSpeaker, true);
    PreTaskReminder beeping(speaker.audio, speaker.settings);
    beeping.Load({}, 0);
    EXPECT_EQ(speaker.sound.beeps, (std::vector<std::pair<unsigned, unsigned>>{{200, 1000}}));
    for (const auto& command : speaker.sound.commands) EXPECT_NE(command.rfind("open", 0), 0u);
}

// --- The reminder's settings ------------------------------------------------------------------

TEST(ReminderSettings, ComeFromTheSectionOrFromTheRunningEntry) {
    MemoryConfigFile config;
    PerEntryState perEntry;
    EXPECT_EQ(LoadReminderSettings(config, perEntry), ReminderSettings{});  // always on top, nothing else

    config.sections()["Reminder"] = {
        {"CheckBox", "011"}, {"TextBox1", "a||b"}, {"TextBox2", "C:\\x.wav"}, {"ComboBox", "5"}};
    EXPECT_EQ(LoadReminderSettings(config, perEntry), (ReminderSettings{"a\r\nb", 5, false, true, true, "C:\\x.wav"}));
    config.sections()["Reminder"]["CheckBox"] = "01";  // damaged: the default
    EXPECT_TRUE(LoadReminderSettings(config, perEntry).onTop);

    perEntry.PerEntryData = {"c||d", "7", "0", "1", "0", "C:\\y.wav"};
    perEntry.PerEntryDataActive = true;
    EXPECT_EQ(LoadReminderSettings(config, perEntry), (ReminderSettings{"c\r\nd", 7, false, true, false, "C:\\y.wav"}));
}

TEST(ReminderSettings, AnEntrysOwnAreWrittenToPerEntryDataAndTheSectionStaysAsItWas) {
    MemoryConfigFile config;
    PerEntryState perEntry;
    const ReminderSettings s{"first\r\nsecond", 3, true, false, true, "C:\\z.wav"};
    StoreReminderSettings(config, perEntry, s);
    EXPECT_EQ(ReadText(config, ConfigKey::ReminderText), "first||second");
    EXPECT_EQ(ReadText(config, ConfigKey::ReminderCheckBox), "101");
    EXPECT_EQ(ReadInt(config, ConfigKey::ReminderComboBox), 3);
    EXPECT_FALSE(perEntry.PerEntryDataChanged);

    const int writes = config.writes();
    perEntry.PerEntryDataActive = true;
    StoreReminderSettings(config, perEntry, {"x\r\ny", 0, false, true, false, ""});
    EXPECT_EQ(perEntry.PerEntryData, (Lines{"x||y", "0", "0", "1", "0", ""}));
    EXPECT_TRUE(perEntry.PerEntryDataChanged);
    EXPECT_EQ(config.writes(), writes);
}

// --- FrmWzts -----------------------------------------------------------------------------------

struct SetupFixture : SoundFixture {
    MemoryConfigFile config;
    PerEntryState perEntry;
    ScriptedPrompter prompter;
    ScriptedFileDialogs dialogs;
    ReminderSetup setup{config, perEntry, prompter, dialogs, audio, settings};
};

TEST(ReminderSetupRules, ASoundWithoutAFileIsAskedAboutAndNothingIsStored) {
    struct Case {
        bool speaker;
        PromptAnswer answer;
        bool stored;
        size_t dialogsShown;
    } cases[] = {
        {false, PromptAnswer::No, false, 0}, {false, PromptAnswer::Yes, false, 1}, {true, PromptAnswer::No, true, 0}};
    for (const auto& c : cases) {
        SetupFixture f;
        f.settings.SetFlag(SettingsFlag::UseSpeaker, c.speaker);
        f.prompter.answers = {c.answer};
        f.dialogs.answers = {std::string("C:\\chosen.wav\0", 15)};
        f.setup.Load();
        f.setup.State() = {"Go home", 0, true, true, false, "  "};
        EXPECT_EQ(f.setup.Store(0), c.stored);
        EXPECT_EQ(f.config.HasKey("Reminder", "TextBox1"), c.stored);
        EXPECT_EQ(f.prompter.asked.size(), c.speaker ? 0u : 1u);
        if (!c.speaker) {
            EXPECT_EQ(f.prompter.asked[0].text,
                      "You selected\"Play sound\" check box, but you didn't add audio file! Do you want to add now?");
            EXPECT_EQ(f.prompter.asked[0].icon, PromptIcon::Information);
        }
        ASSERT_EQ(f.dialogs.shown.size(), c.dialogsShown);
        EXPECT_EQ(f.setup.State().soundFile, c.dialogsShown ? "C:\\chosen.wav" : "  ");
    }
}

TEST(ReminderSetupRules, PlayTestsTheFileOrAsksForOne) {
    SetupFixture f;
    f.setup.Load();
    EXPECT_FALSE(f.setup.Play(0));
    ASSERT_EQ(f.prompter.asked.size(), 1u);
    EXPECT_EQ(f.prompter.asked[0].text,
              "The program can not play because you didn't add audio file! Do you want to add now?");
    f.sound.AddFile("C:\\test.wav", "C:\\TEST.WAV");
    f.setup.State().soundFile = "C:\\test.wav";
    EXPECT_TRUE(f.setup.Play(0));
    EXPECT_EQ(f.sound.Playing("WenZiTiShi"), "C:\\TEST.WAV");
    EXPECT_FALSE(f.setup.WatchTick());
    f.sound.Finish("WenZiTiShi");
    EXPECT_TRUE(f.setup.WatchTick());
}

// --- FrmWzts2 ----------------------------------------------------------------------------------

TEST(ReminderPopupRules, ClosesItselfOnTheTickAfterItsDelay) {
    struct Case {
        int delay;
        std::vector<std::string> captions;  // at loading, then after each tick until it closes
    } cases[] = {
        {5, {"&Close(5)", "&Close(4)", "&Close(3)", "&Close(2)", "&Close(1)", "&Close(0)", "closed on tick 6"}},
        {0, {"&Close"}},
    };
    for (const auto& c : cases) {
        SoundFixture f;
        ReminderPopupModel popup(f.audio, f.settings, {"a\r\nb", c.delay, true, false, false, ""});
        popup.Load();
        std::vector<std::string> captions{popup.CloseCaption()};
        for (int tick = 1; popup.AutoCloses() && tick <= 10; ++tick) {
            if (popup.AutoCloseTick()) {
                captions.push_back("closed on tick " + std::to_string(tick));
                break;
            }
            captions.push_back(popup.CloseCaption());
        }
        EXPECT_EQ(captions, c.captions) << c.delay;
    }
}

TEST(ReminderPopupRules, SoundPlaysOnceOrCyclesUntilTheClose) {
    struct Case {
        const char* name;
        bool speaker, cycle;
        const char* file;
        int interval;         // TmrSound at loading
        int playsAfterTicks;  // "play" commands after three ticks that each find the sound ended
        size_t beeps;
        bool soundTimerAtEnd;
    } cases[] = {
        {"speaker, cycling: a tone now and every two seconds", true, true, "", 2000, 0, 4, true},
        {"speaker once", true, false, "", 0, 0, 1, false},
        {"file once", false, false, "C:\\a.wav", 100, 1, 0, false},
        {"file cycling", false, true, "C:\\a.wav", 100, 4, 0, true},
        {"a cycling file that cannot be played is told once", false, true, "C:\\gone.wav", 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SoundFixture f;
        f.sound.AddFile("C:\\a.wav", "C:\\A.WAV");
        f.settings.SetFlag(SettingsFlag::UseSpeaker, c.speaker);
        ReminderPopupModel popup(f.audio, f.settings, {"m", 0, true, true, c.cycle, c.file});
        popup.Load();
        EXPECT_EQ(popup.SoundIntervalMs(), c.interval) << c.name;
        bool timer = popup.SoundIntervalMs() != 0;
        for (int i = 0; i < 3 && timer; ++i) {
            f.sound.Finish("WenZiTiShi1");
            timer = popup.SoundTick();
        }
        int plays = 0;
        for (const auto& command : f.sound.commands) plays += command == "play WenZiTiShi1";
        EXPECT_EQ(plays, c.playsAfterTicks) << c.name;
        EXPECT_EQ(f.sound.beeps.size(), c.beeps) << c.name;
        EXPECT_EQ(timer, c.soundTimerAtEnd) << c.name;
        EXPECT_LE(f.errors.errors.size(), 1u) << c.name;
        popup.Closing();
        EXPECT_FALSE(f.sound.IsOpen("WenZiTiShi1")) << c.name;
    }
}

}  // namespace
}  // namespace vlm
