#include "core/settings/settings_dialog.h"

#include <gtest/gtest.h>

#include "core/config/config_store.h"
#include "core/config/text_table.h"
#include "platform/fakes/fake_data_protection.h"
#include "platform/fakes/fake_file_helpers.h"
#include "platform/fakes/memory_config_file.h"
#include "platform/fakes/memory_file_store.h"
#include "test_support.h"

namespace vlm {
namespace {

using F = SettingsFlag;

AppSettings with(std::initializer_list<F> flags) {
    AppSettings s = AppSettings::Defaults();
    for (F f : flags) s.SetFlag(f, true);
    return s;
}

ItemList music(std::initializer_list<ListItem> items) { return ItemList{items}; }

// --- Storing [Settings] ----------------------------------------------------------------------

TEST(SettingsStore, WritesEveryKeyOfSettingsAndReadsItBackUnchanged) {
    struct Case {
        const char* name;
        AppSettings form;
        const char* checkBox;
        const char* comboBox;
        const char* scrollbar;
    };
    AppSettings everything = AppSettings::Defaults();
    everything.SettingsFlags.fill(1);
    everything.SoundFiles = {"C:\\Sounds\\warn.wav", "C:\\Sounds\\hour.mid", "C:\\Sounds\\half.mp3"};
    everything.SettingsChoices = {157, 3, 12, 99};
    everything.Opacity = {0, 128};
    everything.Hotkeys[0] = "111127";   // Ctrl+Alt+Shift+F16
    everything.Hotkeys[12] = "010048";  // Alt+0
    AppSettings some = with({F::RemindBeforeTask, F::RunAtLogon, F::PasswordAtStartup});
    some.SettingsFlags[static_cast<int>(F::TrayIcon)] = 0;
    some.SettingsChoices = {59, 0, 4, 7};
    const Case cases[] = {
        {"defaults", AppSettings::Defaults(), "00000000011000000000000", "058000000000", "255255"},
        {"everything", everything, "11111111111111111111111", "157003012099", "000128"},
        {"some", some, "10000000001100000000001", "059000004007", "255255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryConfigFile config;
        FakeDataProtection protection;
        AppSettings settings = AppSettings::Defaults();
        settings.AutoLogonUser = "kim";
        settings.AutoLogonPassword = "secret";
        AppSettings form = c.form;
        form.AutoLogonUser = "ignored";  // the record's own user and password are stored
        StoreSettings(config, protection, settings, form);
        EXPECT_EQ(config.ReadConfigText("Settings", "CheckBox", ""), c.checkBox);
        EXPECT_EQ(config.ReadConfigText("Settings", "CheckBox", "").size(), 23u);
        EXPECT_EQ(config.ReadConfigText("Settings", "ComboBox", ""), c.comboBox);
        EXPECT_EQ(config.ReadConfigText("Settings", "HorizontalScrollbar", ""), c.scrollbar);
        EXPECT_EQ(config.ReadConfigText("Settings", "Hotkey", "").size(), 78u);
        EXPECT_EQ(config.ReadConfigText("Settings", "AutoLogonUsername", ""), "kim");
        EXPECT_NE(config.ReadConfigText("Settings", "AutoLogonPassword", ""), "secret");  // protected

        const AppSettings back = LoadAppSettings(config, protection);
        EXPECT_EQ(back.SettingsFlags, c.form.SettingsFlags);
        EXPECT_EQ(back.SoundFiles, c.form.SoundFiles);
        EXPECT_EQ(back.SettingsChoices, c.form.SettingsChoices);
        EXPECT_EQ(back.Opacity, c.form.Opacity);
        EXPECT_EQ(back.Hotkeys, c.form.Hotkeys);
        EXPECT_EQ(back.AutoLogonUser, "kim");
        EXPECT_EQ(back.AutoLogonPassword, "secret");
        EXPECT_EQ(settings.SettingsFlags, c.form.SettingsFlags);  // and in memory
    }
}

TEST(SettingsStore, SoundFilesAreStoredTrimmed) {
    MemoryConfigFile config;
    FakeDataProtection protection;
    AppSettings settings = AppSettings::Defaults(), form = settings;
    form.SoundFiles[1] = "  C:\\hour.wav  ";
    StoreSettings(config, protection, settings, form);
    EXPECT_EQ(config.ReadConfigText("Settings", "TextBox1", ""), "C:\\hour.wav");
    EXPECT_EQ(settings.SoundFiles[1], "C:\\hour.wav");
}

// --- Ok and Apply's checks -------------------------------------------------------------------

TEST(SettingsChecks, AskForWhatIsMissingInOrderAndRefuseDuplicateHotkeys) {
    const ItemList none, unchecked = music({{"a.mid", false}}), ready = music({{"a.mid", true}});
    AppSettings duplicate = AppSettings::Defaults();
    duplicate.Hotkeys[2] = duplicate.Hotkeys[5] = "110075";  // Ctrl+Alt+K twice
    AppSettings offTwins = AppSettings::Defaults();
    offTwins.Hotkeys[2] = offTwins.Hotkeys[5] = "000075";  // both off
    AppSettings withSound = with({F::RemindBeforeTask, F::RemindPlaySound, F::ChimeHourly});
    withSound.SoundFiles = {"warn.wav", "  ", ""};
    struct Case {
        const char* name;
        AppSettings form;
        ItemList list;
        std::optional<SettingsRefusal> refusal;
    };
    auto ask = [](Text text, SettingsRemedy remedy) { return SettingsRefusal{LoadText(text), true, remedy}; };
    const Case cases[] = {
        {"defaults", AppSettings::Defaults(), none, std::nullopt},
        {"reminder sound", with({F::RemindBeforeTask, F::RemindPlaySound}), none,
         ask(Text::AskAddReminderSound, SettingsRemedy::AddSound0)},
        {"play sound alone needs no file", with({F::RemindPlaySound}), none, std::nullopt},
        {"hourly, blank path", withSound, none, ask(Text::AskAddHourlySound, SettingsRemedy::AddSound1)},
        {"half-hourly", with({F::ChimeHalfHourly}), none, ask(Text::AskAddHalfHourlySound, SettingsRemedy::AddSound2)},
        {"speaker instead", with({F::ChimeHourly, F::UseSpeaker}), none, std::nullopt},
        {"music, empty list", with({F::BackgroundMusic, F::UseSpeaker}), none,
         ask(Text::AskAddMusic, SettingsRemedy::OpenMusicEditor)},
        {"music, nothing checked", with({F::BackgroundMusic}), unchecked,
         ask(Text::AskSelectMusic, SettingsRemedy::OpenMusicEditor)},
        {"music ready", with({F::BackgroundMusic}), ready, std::nullopt},
        {"sound before music", with({F::ChimeHourly, F::BackgroundMusic}), none,
         ask(Text::AskAddHourlySound, SettingsRemedy::AddSound1)},
        {"duplicate hotkey", duplicate, none,
         SettingsRefusal{"You set the reduplicate hotkey,it is not allowed!", false, SettingsRemedy::None}},
        {"two entries off with one key", offTwins, none, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckSettings(c.form, AppSettings::Defaults(), c.list, {}), c.refusal);
    }
}

TEST(SettingsChecks, AChangedHotkeyThatAnotherProgramHoldsIsRefusedByName) {
    AppSettings applied = AppSettings::Defaults();
    applied.Hotkeys[3] = "100068";  // Ctrl+D, in force already
    AppSettings form = applied;
    std::vector<Hotkey> asked;
    auto heldElsewhere = [&](const Hotkey& key) {
        asked.push_back(key);
        return true;  // every combination is taken
    };
    // Unchanged entries are not asked about: they were told at start-up.
    EXPECT_EQ(CheckSettings(form, applied, {}, heldElsewhere), std::nullopt);
    EXPECT_TRUE(asked.empty());

    form.Hotkeys[7] = "110123";  // Ctrl+Alt+F12
    const auto refusal = CheckSettings(form, applied, {}, heldElsewhere);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message,
              "Another program already uses the hotkey Ctrl+Alt+F12, so it would do nothing in Velmora. Please choose "
              "another combination.");
    EXPECT_FALSE(refusal->question);
    EXPECT_EQ(asked, (std::vector<Hotkey>{{true, true, false, 123}}));
    EXPECT_EQ(CheckSettings(form, applied, {}, [](const Hotkey&) { return false; }), std::nullopt);
}

TEST(SettingsChecks, ThePlayButtonOfTheMusicAsksForAListWithSomethingChecked) {
    EXPECT_EQ(MusicPlayQuestion({}), LoadText(Text::AskAddSoundToPlay));
    EXPECT_EQ(MusicPlayQuestion(music({{"a.wav", false}})), LoadText(Text::AskSelectSoundToPlay));
    EXPECT_EQ(MusicPlayQuestion(music({{"a.wav", false}, {"b.wav", true}})), std::nullopt);
}

// --- Hotkey capture and the lists ------------------------------------------------------------

TEST(SettingsHotkeys, TheKeyBoxTakesFunctionKeysDigitsAndLettersOnly) {
    const std::string entry = "110065";                // Ctrl+Alt+A
    EXPECT_EQ(EntryForKeyDown(entry, 123), "110123");  // F12
    EXPECT_EQ(HotkeyKeyText("110123"), "F12");
    EXPECT_EQ(EntryForKeyDown(entry, 112), "110112");
    EXPECT_EQ(HotkeyKeyText("110127"), "F16");
    EXPECT_EQ(EntryForKeyDown(entry, 128), std::nullopt);  // F17
    EXPECT_EQ(EntryForKeyDown(entry, 'B'), std::nullopt);  // letters come as characters
    EXPECT_EQ(EntryForCharacter(entry, 'a'), "110065");
    EXPECT_EQ(EntryForCharacter("100070", 'a'), "100065");
    EXPECT_EQ(HotkeyKeyText("100065"), "A");
    EXPECT_EQ(EntryForCharacter(entry, '7'), "110055");
    EXPECT_EQ(HotkeyKeyText("110055"), "7");
    EXPECT_EQ(EntryForCharacter(entry, '-'), std::nullopt);
    EXPECT_EQ(EntryForCharacter(entry, ' '), std::nullopt);

    EXPECT_EQ(WithModifiers("000075", true, false, true), "101075");
    EXPECT_EQ(WithModifiers("101075", false, false, false), "000075");
    EXPECT_TRUE(HotkeyModifiersOn("001075"));
    EXPECT_FALSE(HotkeyModifiersOn("000075"));
    EXPECT_TRUE(HotkeyModifier("010075", 1));
    EXPECT_FALSE(HotkeyModifier("010075", 0));
}

TEST(SettingsLists, WarningDurationAndHotkeyActionsReadAsShown) {
    EXPECT_EQ(WarningDurationEntry(0), "1");
    EXPECT_EQ(WarningDurationEntry(58), "59");
    EXPECT_EQ(WarningDurationUnit(58), "Seconds");
    EXPECT_EQ(WarningDurationEntry(59), "1");
    EXPECT_EQ(WarningDurationUnit(59), "Minutes");
    EXPECT_EQ(WarningDurationEntry(kWarningDurationCount - 1), "99");
    EXPECT_EQ(HotkeyActionName(0), "Show/hide main window");
    EXPECT_EQ(HotkeyActionName(1), "Shutdown");
    EXPECT_EQ(HotkeyActionName(12), "Time synchronization");
}

TEST(SettingsScroll, TheWheelMovesTwoStepsAndStopsAtBothEnds) {
    struct Case {
        int value, delta, expected;
    } cases[] = {{0, -120, 2}, {22, -120, 23}, {23, -120, 23}, {5, 120, 3}, {1, 120, 0}, {0, 120, 0}, {7, 0, 7}};
    for (const auto& c : cases) EXPECT_EQ(WheelScroll(c.value, c.delta), c.expected) << c.value << " " << c.delta;
}

TEST(SettingsEnables, DependentControlsFollowTheirBoxes) {
    AppSettings form = with({F::RemindPlaySound, F::ChimeHalfHourly, F::BackgroundMusic, F::AutoLogon});
    SettingsEnables e = EnablesFor(form, false);
    EXPECT_FALSE(e.playSound);
    EXPECT_FALSE(e.soundRow[0]);  // "Play sound" is checked but disabled
    EXPECT_FALSE(e.soundRow[1]);
    EXPECT_TRUE(e.soundRow[2]);
    EXPECT_TRUE(e.musicAddPlay && e.musicLoop && e.musicStop && e.music);
    EXPECT_TRUE(e.autoLogonSettings);
    EXPECT_FALSE(e.hotkeyKey);

    form.SetFlag(F::RemindBeforeTask, true);
    form.SettingsChoices[static_cast<int>(SettingsChoice::HotkeyShown)] = 4;
    form.Hotkeys[4] = "001083";
    form.SetFlag(F::AutoLogon, false);
    e = EnablesFor(form, true);  // music plays
    EXPECT_TRUE(e.soundRow[0]);
    EXPECT_FALSE(e.music || e.musicLoop || e.musicAddPlay);
    EXPECT_TRUE(e.musicStop);
    EXPECT_FALSE(e.autoLogonSettings);
    EXPECT_TRUE(e.hotkeyKey);
}

// --- Restore ---------------------------------------------------------------------------------

TEST(SettingsRestore, DeletesTheDialogSectionsListFilesAndAdvancedEntriesOnly) {
    EXPECT_EQ(RestoredListFiles(), (std::vector<std::string>{"bs.txt", "of.txt", "lp.txt", "cp.txt", "mta.txt"}));
    MemoryConfigFile config;
    const std::vector<std::string> kept = {"Main", "Settings", "Floating window", "Note"};
    for (const auto& section : kept) config.WriteConfigValue(section, "k", "v");
    for (const auto& section : DialogSectionsToRestore()) config.WriteConfigValue(section, "k", "v");
    MemoryFileStore files;
    FakeFileHelpers helpers;
    helpers.store = &files;
    for (const char* name : {"bs.txt", "of.txt", "cp.txt", "mta.txt", "notes.txt"})
        files.Put(std::string("C:\\App\\") + name, "1x\r\n");

    DeleteRestoredData(config, helpers, "C:\\App\\", 0);

    for (const char* section : {"Multi-Running(general)", "History of memory inspecting", "Monitor memory",
                                "Monitor CPU", "History of network inspecting", "Monitor network", "Monitor program",
                                "Lock picture", "Multi-Running(advanced)", "Reminder", "Time synchronization"})
        EXPECT_FALSE(config.HasSection(section)) << section;
    for (const auto& section : kept) EXPECT_TRUE(config.HasSection(section)) << section;
    EXPECT_EQ(files.files.size(), 1u);
    EXPECT_TRUE(files.Content("C:\\App\\notes.txt"));
    // Every delete is silent and final; the advanced entries' folder goes too.
    ASSERT_EQ(helpers.operations.size(), 6u);
    EXPECT_EQ(helpers.operations.back(),
              (FakeFileHelpers::Operation{FileOperation::Delete, "C:\\App\\Multi-Running(advanced)", ""}));
    for (const auto& op : helpers.operations) EXPECT_EQ(op.mode, FileOperation::Delete);
}

TEST(SettingsRestore, PutsTheDefaultsBackButKeepsTheAutomaticLogOnAccount) {
    AppSettings current = with({F::RunAtLogon, F::AutoLogon});
    current.Hotkeys[3] = "110068";
    current.AutoLogonUser = "kim";
    current.AutoLogonPassword = "pw";
    const AppSettings restored = RestoredSettings(current);
    EXPECT_EQ(restored.SettingsFlags, AppSettings::Defaults().SettingsFlags);
    EXPECT_EQ(restored.Hotkeys[3], "000068");
    EXPECT_EQ(restored.SettingsChoices, (std::array<int, 4>{58, 0, 0, 0}));
    EXPECT_EQ(restored.AutoLogonUser, "kim");
    EXPECT_EQ(restored.AutoLogonPassword, "pw");
}

}  // namespace
}  // namespace vlm
