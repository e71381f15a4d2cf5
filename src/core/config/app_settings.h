// The program settings of [Settings], held in memory in one record that every part of the
// program reads, and the main window's list positions of [Main].
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/config_file.h"
#include "platform/data_protection.h"

namespace vlm {

enum class SettingsFlag {
    RemindBeforeTask = 0,
    RemindPlaySound,
    ChimeHourly,
    ChimeHalfHourly,
    UseSpeaker,
    BackgroundMusic,
    BackgroundMusicLoop,
    ExitAfterTask,
    ForceCloseProgram,
    TrayIcon,
    TrayAnimation,
    RunAtLogon,
    AutoStartTask,
    HideOnStartup,
    AnimateStartExit,
    AutoHideMainWindow,
    ExitWithoutConfirm,
    NoWarningWhenImmediate,
    WarningOnTop,
    HideOnMinimize,
    AutoLogon,
    ResolveShortcuts,
    PasswordAtStartup,
};
inline constexpr int kSettingsFlagCount = 23;

// SettingsChoices positions.
enum class SettingsChoice { WarningDuration = 0, AutoHideEdge, HotkeyShown, RepeatCount };
inline constexpr int kHotkeyCount = 13;

struct AppSettings {
    std::array<int, kSettingsFlagCount> SettingsFlags{};
    std::array<std::string, 3> SoundFiles;
    std::array<int, 4> SettingsChoices{};
    std::array<int, 2> Opacity{};
    std::array<std::string, kHotkeyCount> Hotkeys;
    std::string AutoLogonUser;
    std::string AutoLogonPassword;  // plain text in memory
    // Sleep: a wake timer for the next moment of a timed schedule, and the latest firing
    // missed while asleep performed after the wake. Stored under keys of their own.
    bool WakeForTasks = false;
    bool PerformMissedTasks = false;

    static AppSettings Defaults();

    bool Flag(SettingsFlag f) const { return SettingsFlags[static_cast<int>(f)] != 0; }
    void SetFlag(SettingsFlag f, bool on) { SettingsFlags[static_cast<int>(f)] = on ? 1 : 0; }
    int Choice(SettingsChoice c) const { return SettingsChoices[static_cast<int>(c)]; }

    // Duration of the pre-task reminder in seconds, from SettingsChoices 0.
    int WarningSeconds() const;
};

// Reads [Settings] in start-up order: user name, password, flags, sound files, choices,
// opacity, hotkeys. Fields that do not fit their range keep their defaults.
AppSettings LoadAppSettings(ConfigFile& cfg, DataProtection& protection);
// Writes the whole of [Settings]; the log-on password is written protected.
void SaveAppSettings(ConfigFile& cfg, DataProtection& protection, const AppSettings& settings);

// Start-up: when the log-on prompt was shown (start-up protection is on), the protection
// setting is on in memory, whatever the file says.
inline void NoteLogOnPrompt(AppSettings& settings, bool promptShown) {
    if (promptShown) settings.SetFlag(SettingsFlag::PasswordAtStartup, true);
}

// The stored form of the log-on password and back. A stored value that is not valid
// protected data is taken as plain text.
std::string ProtectForStorage(DataProtection& protection, const std::string& plain);
std::string UnprotectFromStorage(DataProtection& protection, const std::string& stored);

// ScheduleFields: the positions of the main window's eleven lists.
enum class ScheduleField {
    Kind = 0,
    CountdownHours,
    CountdownMinutes,
    CountdownSeconds,
    IdleHours,
    IdleMinutes,
    IdleSeconds,
    OnceDay,
    OnceHour,
    OnceMinute,
    OnceSecond,
};
inline constexpr int kScheduleFieldCount = 11;

struct ScheduleFields {
    std::array<int, kScheduleFieldCount> positions{0, 0, 0, 59, 0, 0, 59, 0, 0, 0, 0};

    int Get(ScheduleField f) const { return positions[static_cast<int>(f)]; }
    // Sets the position when the list has it; returns whether it did.
    bool Set(ScheduleField f, int position);
    static int MaxPosition(ScheduleField f);
};

// [Main] "ComboBox" into fields, list by list; positions a list does not have leave that
// list as it was.
void LoadScheduleFields(ConfigFile& cfg, ScheduleFields& fields);
void SaveScheduleFields(ConfigFile& cfg, const ScheduleFields& fields);

}  // namespace vlm
