#include "core/config/config_store.h"

#include <gtest/gtest.h>

#include "platform/fakes/memory_config_file.h"
#include "core/config/app_settings.h"
#include "core/config/text_table.h"
#include "test_support.h"
#include "platform/fakes/fake_data_protection.h"

namespace vlm {
namespace {

TEST(PadNumber, PadsKeepsAndSigns) {
    EXPECT_EQ(PadNumber(7, 2), "07");
    EXPECT_EQ(PadNumber(123, 2), "123");
    EXPECT_EQ(PadNumber(-1, 2), "-01");
    EXPECT_EQ(PadNumber(0, 3), "000");
    EXPECT_EQ(PadNumber(65, 6), "000065");
    EXPECT_EQ(ZeroString(4), "0000");
    EXPECT_EQ(ZeroString(0), "");
}

TEST(TextTable, KnownTextsAndMissingNumbers) {
    EXPECT_EQ(LoadText(Text::AskExitWhileRunning), "The timer is running. Do you want to exit?");
    EXPECT_EQ(LoadText(Text::TaskTipLock),
              "Lock system\r\nRight click here to add lock picture\r\nPress Ctrl button and right click here to "
              "change the lock password");
    EXPECT_EQ(LoadText(Text::UptimeLabel), "System has run: ");
    ErrorRecorder recorder;
    EXPECT_EQ(LoadText(static_cast<Text>(99999)), "");
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_NE(recorder.errors[0].find("99999"), std::string::npos);
}

TEST(MemoryConfigFile, ReadsLikeTheProfileFunctions) {
    MemoryConfigFile cfg;
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Left", 42), 42);
    EXPECT_EQ(cfg.ReadConfigText("Main", "X", "dflt"), "dflt");
    cfg.WriteConfigValue("Main", "Left", "3780.5");
    EXPECT_EQ(cfg.ReadConfigInt("main", "LEFT", 0), 3780);
    cfg.WriteConfigValue("Main", "Bad", "abc");
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Bad", 9), 0);
    cfg.WriteConfigValue("Main", "Empty", "");
    EXPECT_EQ(cfg.ReadConfigText("Main", "Empty", "dflt"), "");
    cfg.WriteConfigValue("Main", "Quoted", "  \"a b\"  ");
    EXPECT_EQ(cfg.ReadConfigText("Main", "Quoted", ""), "a b");
    cfg.WriteConfigValue("Main", "Long", std::string(2000, 'x'));
    EXPECT_EQ(cfg.ReadConfigText("Main", "Long", ""), std::string(2000, 'x'));
    cfg.DeleteConfigSection("MAIN");
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Left", -5), -5);
}

TEST(KeyTable, SectionsKeysAndDefaults) {
    EXPECT_EQ(KeyDef(ConfigKey::MainComboBox).section, "Main");
    EXPECT_EQ(KeyDef(ConfigKey::MainComboBox).key, "ComboBox");
    EXPECT_EQ(PackedDefault(ConfigKey::MainComboBox), "0000005900005900000000");
    EXPECT_EQ(PackedDefault(ConfigKey::MainCheckBox), "000000000000");
    EXPECT_EQ(PackedDefault(ConfigKey::SettingsCheckBox), "00000000011000000000000");
    EXPECT_EQ(PackedDefault(ConfigKey::SettingsComboBox), "058000000000");
    EXPECT_EQ(PackedDefault(ConfigKey::SettingsScrollbar), "255255");
    EXPECT_EQ(PackedDefault(ConfigKey::SettingsHotkey).substr(0, 18), "000065000066000067");
    EXPECT_EQ(PackedLength(ConfigKey::SettingsHotkey), 78);
    EXPECT_EQ(PackedLength(ConfigKey::GeneralCheckBox), 94);
    EXPECT_EQ(PackedLength(ConfigKey::AdvancedComboBox), 16);
    EXPECT_EQ(PackedDefault(ConfigKey::CpuComboBox), "000000059000000");
    EXPECT_EQ(KeyDef(ConfigKey::ReminderText).key, "TextBox1");
    EXPECT_EQ(KeyDef(ConfigKey::TimeServerAddress).section, "Time synchronization");
    EXPECT_EQ(KeyDef(ConfigKey::MemoryHistory0).section, "History of memory inspecting");
    EXPECT_EQ(DialogSectionsToRestore().size(), 11u);
}

TEST(PackedValues, WrongLengthFallsBackWholeAndBadFieldsStayEmpty) {
    MemoryConfigFile cfg;
    struct Case {
        const char* stored;
        std::vector<int> expected;  // -1: the field is not a number
    } cases[] = {
        {"0100301500203000000000", {1, 0, 30, 15, 0, 20, 30, 0, 0, 0, 0}},
        {"010030150020300000000", {0, 0, 0, 59, 0, 0, 59, 0, 0, 0, 0}},    // 21 characters
        {"01003015002030000000000", {0, 0, 0, 59, 0, 0, 59, 0, 0, 0, 0}},  // 23 characters
        {"0199xx150020300000000-", {1, 99, -1, 15, 0, 20, 30, 0, 0, 0, -1}},
    };
    for (const auto& c : cases) {
        cfg.WriteConfigValue("Main", "ComboBox", c.stored);
        auto fields = ReadPacked(cfg, ConfigKey::MainComboBox);
        ASSERT_EQ(fields.size(), 11u);
        for (size_t i = 0; i < 11; ++i) EXPECT_EQ(fields[i].value_or(-1), c.expected[i]) << c.stored << " #" << i;
    }
}

TEST(ScheduleFields, PositionsOutsideTheListLeaveItUnchanged) {
    MemoryConfigFile cfg;
    cfg.WriteConfigValue("Main", "ComboBox", "0999xx150020301531235959");  // 24: wrong length
    ScheduleFields f;
    LoadScheduleFields(cfg, f);
    EXPECT_EQ(f.positions, (ScheduleFields{}.positions));

    cfg.WriteConfigValue("Main", "ComboBox", "0299601500203030235959");
    f = ScheduleFields{};
    LoadScheduleFields(cfg, f);
    // Countdown minutes 60 is not in its 0-59 list: unchanged; the rest applies.
    EXPECT_EQ(f.positions, (std::array<int, 11>{2, 99, 0, 15, 0, 20, 30, 30, 23, 59, 59}));
    SaveScheduleFields(cfg, f);
    EXPECT_EQ(cfg.ReadConfigText("Main", "ComboBox", ""), "0299001500203030235959");
}

TEST(AppSettings, DefaultsWithoutAFile) {
    MemoryConfigFile cfg;
    FakeDataProtection dp;
    AppSettings s = LoadAppSettings(cfg, dp);
    EXPECT_TRUE(s.Flag(SettingsFlag::TrayIcon));
    EXPECT_TRUE(s.Flag(SettingsFlag::TrayAnimation));
    EXPECT_FALSE(s.Flag(SettingsFlag::RemindBeforeTask));
    EXPECT_EQ(s.Choice(SettingsChoice::WarningDuration), 58);
    EXPECT_EQ(s.WarningSeconds(), 59);
    EXPECT_EQ(s.Opacity, (std::array<int, 2>{255, 255}));
    EXPECT_EQ(s.Hotkeys[0], "000065");
    EXPECT_EQ(s.Hotkeys[12], "000077");
    EXPECT_FALSE(s.WakeForTasks);
    EXPECT_FALSE(s.PerformMissedTasks);
    EXPECT_EQ(cfg.writes(), 0);
}

TEST(AppSettings, SaveLoadRoundTripAndFallbacks) {
    MemoryConfigFile cfg;
    FakeDataProtection dp;
    AppSettings s = AppSettings::Defaults();
    s.SetFlag(SettingsFlag::ExitAfterTask, true);
    s.SoundFiles = {" C:\\a.wav ", "", "C:\\b.mid"};
    s.SettingsChoices = {157, 3, 12, 99};
    s.Opacity = {0, 128};
    s.Hotkeys[3] = "101068";
    s.AutoLogonUser = "kid";
    s.AutoLogonPassword = "s3cret";
    s.WakeForTasks = true;
    SaveAppSettings(cfg, dp, s);
    // The sleep settings have keys of their own; the packed check boxes keep 23 digits.
    EXPECT_EQ(cfg.ReadConfigText("Settings", "WakeForTasks", ""), "1");
    EXPECT_EQ(cfg.ReadConfigText("Settings", "PerformMissedTasks", ""), "0");
    EXPECT_EQ(cfg.ReadConfigText("Settings", "CheckBox", "").size(), 23u);
    // The password never lands in clear.
    EXPECT_EQ(cfg.ReadConfigText("Settings", "AutoLogonPassword", "").find("s3cret"), std::string::npos);
    AppSettings back = LoadAppSettings(cfg, dp);
    EXPECT_EQ(back.SettingsFlags, s.SettingsFlags);
    EXPECT_EQ(back.SoundFiles[0], "C:\\a.wav");
    EXPECT_EQ(back.SettingsChoices, s.SettingsChoices);
    EXPECT_EQ(back.WarningSeconds(), 99 * 60);
    EXPECT_EQ(back.Opacity, s.Opacity);
    EXPECT_EQ(back.Hotkeys[3], "101068");
    EXPECT_EQ(back.AutoLogonPassword, "s3cret");
    EXPECT_TRUE(back.WakeForTasks);
    EXPECT_FALSE(back.PerformMissedTasks);

    // A short hotkey string resets all thirteen entries; out-of-range choices keep defaults.
    cfg.WriteConfigValue("Settings", "Hotkey", "101068");
    cfg.WriteConfigValue("Settings", "ComboBox", "200004999100");
    cfg.WriteConfigValue("Settings", "CheckBox", "2x0000000110000000000000");  // 24: wrong length
    cfg.WriteConfigValue("Settings", "WakeForTasks", "2");
    back = LoadAppSettings(cfg, dp);
    EXPECT_FALSE(back.WakeForTasks);
    EXPECT_EQ(back.Hotkeys[3], "000068");
    EXPECT_EQ(back.SettingsChoices, (std::array<int, 4>{58, 0, 0, 0}));
    EXPECT_EQ(back.SettingsFlags, AppSettings::Defaults().SettingsFlags);
}

TEST(AppSettings, PlainStoredPasswordIsTakenAndRewrittenProtected) {
    MemoryConfigFile cfg;
    FakeDataProtection dp;
    cfg.WriteConfigValue("Settings", "AutoLogonPassword", "typed by hand");
    AppSettings s = LoadAppSettings(cfg, dp);
    EXPECT_EQ(s.AutoLogonPassword, "typed by hand");
    SaveAppSettings(cfg, dp, s);
    std::string stored = cfg.ReadConfigText("Settings", "AutoLogonPassword", "");
    EXPECT_NE(stored, "typed by hand");
    EXPECT_EQ(UnprotectFromStorage(dp, stored), "typed by hand");
}

TEST(AppSettings, AProtectedPasswordThatCannotBeUnprotectedIsRefusedAndTold) {
    MemoryConfigFile cfg;
    FakeDataProtection dp;
    ErrorRecorder errors;
    cfg.WriteConfigValue("Settings", "AutoLogonPassword", ProtectForStorage(dp, "hunter2"));
    dp.otherUser = true;
    const AppSettings s = LoadAppSettings(cfg, dp);
    EXPECT_EQ(s.AutoLogonPassword, "");
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_EQ(errors.errors[0], LoadText(Text::LogonPasswordNotReadable));
    // Plain text and Base64 that is not protected data are still taken as typed.
    for (const char* plain : {"typed by hand", "aGVsbG8="}) EXPECT_EQ(UnprotectFromStorage(dp, plain), plain);
    EXPECT_EQ(errors.errors.size(), 1u);
}

TEST(MultiLineText, StoredWithDoubleBars) {
    EXPECT_EQ(JoinLines("Time to go\r\nSee you"), "Time to go||See you");
    EXPECT_EQ(SplitLines("Time to go||See you"), "Time to go\r\nSee you");
    MemoryConfigFile cfg;
    WriteText(cfg, ConfigKey::ReminderText, JoinLines("a\r\nb"));
    EXPECT_EQ(SplitLines(ReadText(cfg, ConfigKey::ReminderText)), "a\r\nb");
}

// The settings file is rewritten whole: a change keeps every other line where it was,
// comments and the values of other programs included.
TEST(ProfileText, AChangeKeepsEveryOtherLine) {
    const std::string file = "; kept\r\n[Main]\r\nLeft=10\r\nTop = 20\r\n\r\n[Other]\r\nX=\"1\"\r\n";
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"a key replaced in place, matched without case",
         SetProfileValue(file, "main", "TOP", "30")},
        {"a new key at the end of its section", SetProfileValue(file, "Main", "Width", "5")},
        {"a new section at the end", SetProfileValue(file, "Floating window", "Left", "1")},
        {"into an empty file", SetProfileValue("", "Main", "Left", "1")},
        {"a section removed", RemoveProfileSection(file, "MAIN")},
        {"a new key in the first of two sections of the name, which is the one read",
         SetProfileValue(file + "[Main]\r\nLeft=99\r\n", "Main", "Width", "5")},
    };
    const std::string expected[] = {
        "; kept\r\n[Main]\r\nLeft=10\r\nTOP=30\r\n\r\n[Other]\r\nX=\"1\"\r\n",
        "; kept\r\n[Main]\r\nLeft=10\r\nTop = 20\r\nWidth=5\r\n\r\n[Other]\r\nX=\"1\"\r\n",
        file + "[Floating window]\r\nLeft=1\r\n",
        "[Main]\r\nLeft=1\r\n",
        "; kept\r\n[Other]\r\nX=\"1\"\r\n",
        "; kept\r\n[Main]\r\nLeft=10\r\nTop = 20\r\nWidth=5\r\n\r\n[Other]\r\nX=\"1\"\r\n[Main]\r\nLeft=99\r\n",
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].text, expected[i]) << cases[i].name;
    EXPECT_EQ(FindProfileValue(file, "MAIN", "top"), " 20");
    EXPECT_EQ(FindProfileValue(file, "Other", "X"), "\"1\"");
    EXPECT_EQ(FindProfileValue(file, "Other", "Left"), std::nullopt);
}

}  // namespace
}  // namespace vlm
