#include "platform/win32/profile_config_file.h"

#include <gtest/gtest.h>

#include "core/test_support.h"
#include "platform/win32/win_data_protection.h"
#include "base/text_util.h"
#include "core/config/app_settings.h"
#include "core/config/config_store.h"
#include "support/scratch.h"

namespace vlm {
namespace {

class ProfileConfigFileTest : public ::testing::Test {
protected:
    std::string folder = test::NewScratchFolder("ini");
    std::string path = folder + "vlm.ini";
    ProfileConfigFile cfg{path};
};

TEST_F(ProfileConfigFileTest, NoFileGivesDefaultsAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Left", 1234), 1234);
    EXPECT_EQ(cfg.ReadConfigText("Main", "ComboBox", "dflt"), "dflt");
    ScheduleFields f;
    LoadScheduleFields(cfg, f);
    EXPECT_EQ(f.positions, ScheduleFields{}.positions);
    AppSettings s = LoadAppSettings(cfg, *std::make_unique<WinDataProtection>());
    EXPECT_EQ(s.SettingsFlags, AppSettings::Defaults().SettingsFlags);
    EXPECT_FALSE(test::FileExists(path));
    WriteNote(cfg);
    EXPECT_TRUE(test::FileExists(path));
    EXPECT_NE(test::ReadWholeFile(path).find("[Note]"), std::string::npos);
}

TEST_F(ProfileConfigFileTest, ReadsValuesAsTheProgramRelies) {
    test::WriteWholeFile(path,
                         "[Main]\r\nLeft=3780.5\r\nTop=-200\r\nBad=abc\r\nEmpty=\r\nQuoted=\"  spaced  \"\r\n"
                         "ComboBox=010030150020300000000\r\nCheckBox=100000000001\r\n");
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Left", 0), 3780);
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Top", 0), -200);
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Bad", 7), 0);
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Empty", 7), 0);
    EXPECT_EQ(cfg.ReadConfigText("Main", "Empty", "dflt"), "");
    EXPECT_EQ(cfg.ReadConfigText("Main", "Quoted", ""), "  spaced  ");
    EXPECT_EQ(cfg.ReadConfigText("main", "checkbox", ""), "100000000001");
    // 21 characters: every field takes its default.
    ScheduleFields f;
    f.positions[0] = 5;
    LoadScheduleFields(cfg, f);
    EXPECT_EQ(f.positions, ScheduleFields{}.positions);
}

TEST_F(ProfileConfigFileTest, OutOfRangePositionsAndLongValues) {
    cfg.WriteConfigValue("Main", "ComboBox", "0299601500203030235959");
    ScheduleFields f;
    LoadScheduleFields(cfg, f);
    EXPECT_EQ(f.positions, (std::array<int, 11>{2, 99, 0, 15, 0, 20, 30, 30, 23, 59, 59}));
    cfg.WriteConfigValue("Settings", "Hotkey", "101068");
    EXPECT_EQ(LoadAppSettings(cfg, *std::make_unique<WinDataProtection>()).Hotkeys[3], "000068");
}

TEST_F(ProfileConfigFileTest, ReminderTextKeepsItsLines) {
    WriteText(cfg, ConfigKey::ReminderText, JoinLines("Time to go home\r\nSwitch off the lights"));
    EXPECT_NE(test::ReadWholeFile(path).find("TextBox1=Time to go home||Switch off the lights\r\n"), std::string::npos);
    EXPECT_EQ(SplitLines(ReadText(cfg, ConfigKey::ReminderText)), "Time to go home\r\nSwitch off the lights");
}

TEST_F(ProfileConfigFileTest, LongValuesReadBackWhole) {
    // Around the sizes a growing read buffer passes through, and a long reminder message.
    for (size_t length : {1023u, 1024u, 1025u, 2047u, 2048u, 20000u}) {
        std::string value(length, 'y');
        value.back() = 'z';
        cfg.WriteConfigValue("Settings", "Long", value);
        EXPECT_EQ(cfg.ReadConfigText("Settings", "Long", ""), value) << length;
    }
    std::string message;
    for (int i = 0; i < 150; ++i) message += "Line " + std::to_string(i) + ": switch off the lights\r\n";
    WriteText(cfg, ConfigKey::ReminderText, JoinLines(message));
    EXPECT_EQ(SplitLines(ReadText(cfg, ConfigKey::ReminderText)), message);
}

TEST_F(ProfileConfigFileTest, DeleteSectionRestoresDefaults) {
    WritePacked(cfg, ConfigKey::CpuComboBox, {1, 2, 3, 1, 80});
    EXPECT_EQ(ReadPacked(cfg, ConfigKey::CpuComboBox)[4], 80);
    cfg.DeleteConfigSection(KeyDef(ConfigKey::CpuComboBox).section);
    EXPECT_EQ(ReadPacked(cfg, ConfigKey::CpuComboBox)[2], 59);
}

TEST_F(ProfileConfigFileTest, WriteFailureIsReportedOnceAndTheProgramGoesOn) {
    ErrorRecorder recorder;
    ProfileConfigFile readOnly(folder + "missing-folder\\vlm.ini", "Not kept:");
    readOnly.WriteConfigValue("Main", "Left", "1");
    ASSERT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(recorder.errors[0].rfind("Not kept: " + folder + "missing-folder\\vlm.ini: ", 0), 0u)
        << recorder.errors[0];
    // A whole save fails alike: the user has heard it already.
    readOnly.WriteConfigValue("Main", "Top", "2");
    readOnly.DeleteConfigSection("CPU");
    EXPECT_EQ(recorder.errors.size(), 1u);
    EXPECT_EQ(readOnly.ReadConfigInt("Main", "Left", 5), 5);
}

// A save is one write of the whole file: until it ends the file on disk is as it was (a
// kill meanwhile loses the save, never half of it), the values already read back, and the
// lines of other programs stay where they were.
TEST_F(ProfileConfigFileTest, ASaveWritesTheWholeFileOnceAndKeepsOtherLines) {
    const std::string before = "; written by hand\r\n[Main]\r\nLeft=10\r\nTheirKey=kept\r\n[Other]\r\nX=1\r\n";
    test::WriteWholeFile(path, before);
    {
        const ConfigFile::Save save(cfg);
        cfg.WriteConfigValue("Main", "Left", "20");
        cfg.WriteConfigValue("Main", "Top", "30");
        cfg.DeleteConfigSection("Other");
        EXPECT_EQ(test::ReadWholeFile(path), before);
        EXPECT_EQ(cfg.ReadConfigInt("Main", "Left", 0), 20);
        EXPECT_EQ(cfg.ReadConfigText("Other", "X", "gone"), "gone");
    }
    EXPECT_EQ(test::ReadWholeFile(path), "; written by hand\r\n[Main]\r\nLeft=20\r\nTheirKey=kept\r\nTop=30\r\n");
    EXPECT_EQ(cfg.ReadConfigInt("Main", "Top", 0), 30);
    EXPECT_EQ(cfg.ReadConfigText("Main", "TheirKey", ""), "kept");
}

TEST(WinDataProtection, RoundTripsAndRejectsOtherData) {
    WinDataProtection dp;
    auto blob = dp.Protect("pa$$word \xc3\xa9");
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(dp.Unprotect(*blob), "pa$$word \xc3\xa9");
    std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    EXPECT_FALSE(dp.Unprotect(garbage).has_value());
    EXPECT_EQ(UnprotectFromStorage(dp, "plain text"), "plain text");
    EXPECT_EQ(UnprotectFromStorage(dp, "aGVsbG8="), "aGVsbG8=");  // Base64, but not protected
    std::string stored = ProtectForStorage(dp, "hunter2");
    EXPECT_EQ(stored.find("hunter2"), std::string::npos);
    EXPECT_EQ(UnprotectFromStorage(dp, stored), "hunter2");

    // Protected data this user cannot unprotect (its last byte spoilt, as another user's
    // key would leave it): recognised as protected, and no password is taken from it.
    EXPECT_FALSE(dp.IsProtectedData(garbage));
    blob->back() ^= 0xFF;
    EXPECT_TRUE(dp.IsProtectedData(*blob));
    ErrorRecorder errors;
    EXPECT_EQ(UnprotectFromStorage(dp, Base64Encode(*blob)), "");
    EXPECT_EQ(errors.errors.size(), 1u);
}

}  // namespace
}  // namespace vlm
