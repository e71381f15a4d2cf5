// frmSz, the settings dialog, apart from its controls: what each control shows and
// enables, the checks of Ok and Apply, how the settings are stored, the hotkey capture, and
// what "&Restore" puts back and deletes. The window holds the values being edited in an
// AppSettings of its own and turns its messages into these calls.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/config/app_settings.h"
#include "core/desktop/desktop_rules.h"
#include "core/lists/item_list.h"
#include "platform/config_file.h"
#include "platform/data_protection.h"
#include "platform/file_helpers.h"

namespace vlm {

// --- Scrolling -----------------------------------------------------------------------------
// The panel scrolls through the positions 0 to 23 of VS (large step 10, small step 1).
inline constexpr int kSettingsScrollMax = 23;
inline constexpr int kSettingsScrollLargeStep = 10;
// The mouse wheel moves VS two steps per message: down when turned towards the user
// (a negative delta), up when turned away, within 0 and the maximum.
int WheelScroll(int value, int wheelDelta);

// --- Lists -----------------------------------------------------------------------------------
// Cbo(0), the duration of the pre-task reminder: "1" to "59" (seconds), then "1" to "99"
// (minutes); la(4) names the unit of the position chosen.
inline constexpr int kWarningDurationCount = 158;
std::string WarningDurationEntry(int position);
std::string WarningDurationUnit(int position);
// Cbo(2): the action of each hotkey entry, "Show/hide main window" and the task kinds.
std::string HotkeyActionName(int entry);
// Cbo(3): the repeat count, "0" to "99".
inline constexpr int kRepeatCountEntries = 100;

// --- Hotkey entries --------------------------------------------------------------------------
// Whether Ctrl, Alt and Shift (in this order) are required by the entry.
bool HotkeyModifier(const std::string& entry, int modifier);
bool HotkeyModifiersOn(const std::string& entry);
// What the key box shows: the character of a code below 112, else "F" and code - 111.
std::string HotkeyKeyText(const std::string& entry);
// The entry with these modifier digits and its own key code.
std::string WithModifiers(const std::string& entry, bool ctrl, bool alt, bool shift);
// A key pressed in the key box: F1 to F16 set the entry's key code; nothing else does (the
// key is consumed either way).
std::optional<std::string> EntryForKeyDown(const std::string& entry, int virtualKey);
// A character typed in the key box: a digit or a letter (a small letter taken as the
// capital) sets the entry's key code; every other character is ignored.
std::optional<std::string> EntryForCharacter(const std::string& entry, int character);

// --- Enabled controls ------------------------------------------------------------------------
struct SettingsEnables {
    bool playSound = false;          // chk(1)
    bool warningDuration = false;    // Cbo(0)
    bool soundRow[3] = {};           // Txt(n) with its Add, Play and Stop
    bool music = true;               // chk(5)
    bool musicLoop = false;          // chk(6)
    bool musicAddPlay = false;       // Btn(9), Btn(10)
    bool musicStop = false;          // Btn(11)
    bool autoHideEdge = false;       // Cbo(1)
    bool autoLogonSettings = false;  // Btn(15)
    bool passwordSettings = false;   // Btn(17)
    bool hotkeyKey = false;          // Txt(3)
};
// form: the values the dialog shows (its choice 2 is the hotkey entry shown); musicPlaying:
// the background music plays, so its own controls wait until it is stopped.
SettingsEnables EnablesFor(const AppSettings& form, bool musicPlaying);

// --- Ok and Apply ----------------------------------------------------------------------------
// What Yes to a refusal's question opens.
enum class SettingsRemedy { None, AddSound0, AddSound1, AddSound2, OpenMusicEditor };
struct SettingsRefusal {
    std::string message;
    bool question = true;  // Yes and No; otherwise an OK box
    SettingsRemedy remedy = SettingsRemedy::None;
    friend bool operator==(const SettingsRefusal&, const SettingsRefusal&) = default;
};
// The checks before anything is stored, in order; the first that fails ends the command.
// applied: the settings in force (a hotkey entry is checked against other programs only
// when it changed); music: the background-music list as stored; heldElsewhere: whether
// another program holds a combination.
std::optional<SettingsRefusal> CheckSettings(const AppSettings& form, const AppSettings& applied, const ItemList& music,
                                             const std::function<bool(const Hotkey&)>& heldElsewhere);
// The question of the background row's "Play" when the list has nothing to play.
std::optional<std::string> MusicPlayQuestion(const ItemList& music);
// The dialog's values into the settings record and [Settings]; the automatic log-on user
// and password are the record's own, set by their dialog.
void StoreSettings(ConfigFile& config, DataProtection& protection, AppSettings& settings, const AppSettings& form);

// --- Restore ---------------------------------------------------------------------------------
// The defaults, but for the automatic log-on user and password.
AppSettings RestoredSettings(const AppSettings& current);
// The list files Restore deletes, in order: "bs.txt", "of.txt", "lp.txt", "cp.txt", "mta.txt".
std::vector<std::string> RestoredListFiles();
// Deletes the dialog sections, then each list file and the advanced entries' folder that is
// present, silently and without the recycle bin.
void DeleteRestoredData(ConfigFile& config, FileHelpers& helpers, const std::string& appDir, WindowHandle owner);

}  // namespace vlm
