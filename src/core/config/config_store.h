// The configuration vocabulary: every section and key the program stores, described once,
// and the packed-value algorithms built on them.
//
// A packed value is a fixed-length string of zero-padded decimal fields. A reader checks
// only the total length: a stored value of the wrong length is replaced whole by its
// default before it is cut into fields. A field that is not a number comes back empty, so
// that its target can keep what it had while the other fields still apply.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/config_file.h"

namespace vlm {

// The decimal digits of value, zero-padded on the left to at least width characters;
// negative values get a minus sign before the padded magnitude (-1 at width 2 is "-01").
std::string PadNumber(long long value, int width);
// n characters "0"; n = 0 gives the empty text.
std::string ZeroString(int n);

enum class Layout { Int, Text, Packed };

enum class ConfigKey {
    Note,
    MainLeft,
    MainTop,
    MainComboBox,
    MainCheckBox,
    SettingsCheckBox,
    SettingsTextBox0,
    SettingsTextBox1,
    SettingsTextBox2,
    SettingsComboBox,
    SettingsScrollbar,
    SettingsHotkey,
    AutoLogonUsername,
    AutoLogonPassword,
    SettingsWakeForTasks,
    SettingsPerformMissed,
    FloatLeft,
    FloatTop,
    FloatWidth,
    FloatHeight,
    FloatEnabled,
    FloatOnTop,
    FloatAutoHide,
    FloatFlash,
    FloatHidePosition,
    FloatHideWhenPointed,
    FloatNoBorder,
    FloatFrameColor,
    FloatBackColor,
    FloatFontColor,
    FloatPicture,
    FloatMode,
    GeneralCheckBox,
    AdvancedComboBox,
    MemoryComboBox,
    MemoryHistory0,
    CpuComboBox,
    NetworkComboBox,
    NetworkHistory0,
    ProgramTextBox,
    ProgramComboBox,
    LockPictureComboBox,
    ReminderCheckBox,
    ReminderText,
    ReminderSound,
    ReminderComboBox,
    TimeServerAddress,
    TimeServerIndex,
    Count
};

struct ConfigKeyDef {
    ConfigKey id;
    std::string section;
    std::string key;
    Layout layout;
    std::vector<int> widths;         // Packed: width of each field, in order
    std::vector<int> defaultFields;  // Packed: default of each field
    int defaultInt = 0;              // Int
    std::string defaultText;         // Text
};

const ConfigKeyDef& KeyDef(ConfigKey key);

// The sections a restore of the default settings removes.
std::vector<std::string> DialogSectionsToRestore();

// Host name of the default time server.
extern const char* const kDefaultTimeServer;

// --- Values by key -------------------------------------------------------------------

int ReadInt(ConfigFile& cfg, ConfigKey key);
int ReadInt(ConfigFile& cfg, ConfigKey key, int def);
void WriteInt(ConfigFile& cfg, ConfigKey key, long long value);

std::string ReadText(ConfigFile& cfg, ConfigKey key);
void WriteText(ConfigFile& cfg, ConfigKey key, const std::string& value);

// The default string of a packed key, built with PadNumber.
std::string PackedDefault(ConfigKey key);
int PackedLength(ConfigKey key);

// Reads a packed value and cuts it into its fields as text. defaultOverride replaces the
// table's default where the default depends on the moment (the advanced editor's code).
std::vector<std::string> ReadPackedFields(ConfigFile& cfg, ConfigKey key,
                                          const std::optional<std::string>& defaultOverride = {});
// The same, each field converted to an integer; a field that is not a whole number is empty.
std::vector<std::optional<int>> ReadPacked(ConfigFile& cfg, ConfigKey key);
void WritePacked(ConfigFile& cfg, ConfigKey key, const std::vector<int>& fields);
// Packed values whose fields are texts of their exact width (hotkey entries).
void WritePackedText(ConfigFile& cfg, ConfigKey key, const std::vector<std::string>& fields);

// Multi-line texts in one INI line: each line break is stored as the two characters "||".
std::string JoinLines(const std::string& text);
std::string SplitLines(const std::string& stored);

// The [Note] entry, written at every start and exit.
void WriteNote(ConfigFile& cfg);

}  // namespace vlm
