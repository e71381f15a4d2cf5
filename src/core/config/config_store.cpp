#include "core/config/config_store.h"

#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "base/text_util.h"
#include "core/config/text_table.h"

namespace vlm {

const char* const kDefaultTimeServer = "time.nist.gov";

std::string PadNumber(long long value, int width) {
    const bool negative = value < 0;
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string ZeroString(int n) { return n > 0 ? std::string(static_cast<size_t>(n), '0') : std::string(); }

namespace {

std::vector<int> repeat(int count, int value) { return std::vector<int>(static_cast<size_t>(count), value); }

ConfigKeyDef intKey(ConfigKey id, std::string section, std::string key, int def) {
    ConfigKeyDef d{id, std::move(section), std::move(key), Layout::Int, {}, {}, def, {}};
    return d;
}
ConfigKeyDef textKey(ConfigKey id, std::string section, std::string key, std::string def = {}) {
    ConfigKeyDef d{id, std::move(section), std::move(key), Layout::Text, {}, {}, 0, std::move(def)};
    return d;
}
ConfigKeyDef packedKey(ConfigKey id, std::string section, std::string key, std::vector<int> widths,
                       std::vector<int> defaults) {
    ConfigKeyDef d{id, std::move(section), std::move(key), Layout::Packed, std::move(widths), std::move(defaults), 0,
                   {}};
    return d;
}

std::vector<ConfigKeyDef> buildTable() {
    using K = ConfigKey;
    const std::string note = LoadText(Text::NoteName), main = LoadText(Text::MainSection), settings = LoadText(Text::SettingsSection);
    const std::string checkBox = LoadText(Text::KeyCheckBox), comboBox = LoadText(Text::KeyComboBox), textBox = LoadText(Text::KeyTextBox);
    const std::string floating = LoadText(Text::FloatingWindowSection);
    // Dialog sections are named after the dialog's title, the schedule kind's name.
    const std::string general = LoadText(Text::ScheduleGeneral), advanced = LoadText(Text::ScheduleAdvanced);
    const std::string memory = LoadText(Text::ScheduleMemory), cpu = LoadText(Text::ScheduleCpu),
                      network = LoadText(Text::ScheduleNetwork), program = LoadText(Text::ScheduleProgram),
                      reminder = LoadText(Text::ReminderSection);
    // The floating window's keys are the captions of its menu entries, the colours' without
    // their trailing dots.
    auto menuKey = [](Text caption) {
        std::string key = LoadText(caption);
        while (!key.empty() && key.back() == '.') key.pop_back();
        return key;
    };
    const std::string timeSync = LoadText(Text::TaskNameTimeSync);

    std::vector<int> hotkeyDefaults;
    for (int i = 0; i < 13; ++i) hotkeyDefaults.push_back(65 + i);  // modifiers 000, keys A-M

    std::vector<ConfigKeyDef> t = {
        textKey(K::Note, note, note, LoadText(Text::NoteText)),
        // The centred default position depends on the screen; callers pass it.
        intKey(K::MainLeft, main, LoadText(Text::KeyLeft), 0),
        intKey(K::MainTop, main, LoadText(Text::KeyTop), 0),
        packedKey(K::MainComboBox, main, comboBox, repeat(11, 2), {0, 0, 0, 59, 0, 0, 59, 0, 0, 0, 0}),
        packedKey(K::MainCheckBox, main, checkBox, repeat(12, 1), repeat(12, 0)),
        packedKey(K::SettingsCheckBox, settings, checkBox, repeat(23, 1),
                  {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        textKey(K::SettingsTextBox0, settings, textBox + "0"),
        textKey(K::SettingsTextBox1, settings, textBox + "1"),
        textKey(K::SettingsTextBox2, settings, textBox + "2"),
        packedKey(K::SettingsComboBox, settings, comboBox, repeat(4, 3), {58, 0, 0, 0}),
        packedKey(K::SettingsScrollbar, settings, LoadText(Text::KeyHorizontalScrollbar), repeat(2, 3), {255, 255}),
        // Each entry: three modifier digits and a three-digit key code, 000 and 065 + i.
        packedKey(K::SettingsHotkey, settings, LoadText(Text::KeyHotkey), repeat(13, 6), hotkeyDefaults),
        textKey(K::AutoLogonUsername, settings, LoadText(Text::KeyAutoLogonUsername)),
        textKey(K::AutoLogonPassword, settings, LoadText(Text::KeyAutoLogonPassword)),
        // Keys of their own, so that the packed check boxes keep their format.
        intKey(K::SettingsWakeForTasks, settings, LoadText(Text::WakeForTasksKey), 0),
        intKey(K::SettingsPerformMissed, settings, LoadText(Text::PerformMissedKey), 0),

        intKey(K::FloatLeft, floating, LoadText(Text::KeyLeft), 0),
        intKey(K::FloatTop, floating, LoadText(Text::KeyTop), 0),
        intKey(K::FloatWidth, floating, LoadText(Text::KeyWidth), 600),
        intKey(K::FloatHeight, floating, LoadText(Text::KeyHeight), 600),
        intKey(K::FloatEnabled, floating, menuKey(Text::MenuEnableFloating), 1),
        intKey(K::FloatOnTop, floating, menuKey(Text::MenuAlwaysOnTop), 1),
        intKey(K::FloatAutoHide, floating, menuKey(Text::MenuAutoHide), 0),
        intKey(K::FloatFlash, floating, menuKey(Text::MenuFlashDuringAutoHide), 0),
        intKey(K::FloatHidePosition, floating, menuKey(Text::MenuAutoHidePosition), 0),
        intKey(K::FloatHideWhenPointed, floating, menuKey(Text::MenuHideWhenPointed), 0),
        intKey(K::FloatNoBorder, floating, menuKey(Text::MenuNoBorder), 0),
        // The two background colours default to the main window's; callers pass it.
        intKey(K::FloatFrameColor, floating, menuKey(Text::MenuFrameColor), 0),
        intKey(K::FloatBackColor, floating, menuKey(Text::MenuBackgroundColor), 0),
        intKey(K::FloatFontColor, floating, menuKey(Text::MenuFontColor), 0),
        textKey(K::FloatPicture, floating, LoadText(Text::KeyBackgroundPicture)),
        intKey(K::FloatMode, floating, LoadText(Text::KeyMode), 0),

        packedKey(K::GeneralCheckBox, general, checkBox, repeat(94, 1), repeat(94, 0)),
        // Year field of four characters, then six two-digit list positions; the default is
        // built from the current date and time by the editor.
        packedKey(K::AdvancedComboBox, advanced, comboBox, {4, 2, 2, 2, 2, 2, 2}, repeat(7, 0)),
        packedKey(K::MemoryComboBox, memory, comboBox, repeat(4, 2), {0, 0, 59, 0}),
        textKey(K::MemoryHistory0, LoadText(Text::MemoryHistorySection), "0", "0"),
        packedKey(K::CpuComboBox, cpu, comboBox, repeat(5, 3), {0, 0, 59, 0, 0}),
        packedKey(K::NetworkComboBox, network, comboBox, repeat(5, 2), {0, 0, 59, 0, 0}),
        textKey(K::NetworkHistory0, LoadText(Text::NetworkHistorySection), "0", "0"),
        textKey(K::ProgramTextBox, program, textBox),
        packedKey(K::ProgramComboBox, program, comboBox, repeat(4, 2), {0, 0, 59, 0}),
        intKey(K::LockPictureComboBox, LoadText(Text::LockPictureSection), comboBox, 0),
        packedKey(K::ReminderCheckBox, reminder, checkBox, repeat(3, 1), {1, 0, 0}),
        textKey(K::ReminderText, reminder, textBox + "1"),
        textKey(K::ReminderSound, reminder, textBox + "2"),
        intKey(K::ReminderComboBox, reminder, comboBox, 0),
        textKey(K::TimeServerAddress, timeSync, LoadText(Text::KeyServerAddress), kDefaultTimeServer),
        intKey(K::TimeServerIndex, timeSync, LoadText(Text::KeyServerIndex), 0),
    };
    for (size_t i = 0; i < t.size(); ++i)
        if (static_cast<size_t>(t[i].id) != i) throw std::logic_error("configuration key table out of order");
    if (t.size() != static_cast<size_t>(ConfigKey::Count)) throw std::logic_error("configuration key table incomplete");
    return t;
}

const std::vector<ConfigKeyDef>& table() {
    static const std::vector<ConfigKeyDef> t = buildTable();
    return t;
}

}  // namespace

const ConfigKeyDef& KeyDef(ConfigKey key) { return table().at(static_cast<size_t>(key)); }

std::vector<std::string> DialogSectionsToRestore() {
    using K = ConfigKey;
    std::vector<std::string> sections;
    for (K k : {K::GeneralCheckBox, K::MemoryHistory0, K::MemoryComboBox, K::CpuComboBox, K::NetworkHistory0,
                K::NetworkComboBox, K::ProgramComboBox, K::LockPictureComboBox, K::AdvancedComboBox,
                K::ReminderCheckBox, K::TimeServerAddress})
        sections.push_back(KeyDef(k).section);
    return sections;
}

int ReadInt(ConfigFile& cfg, ConfigKey key) { return ReadInt(cfg, key, KeyDef(key).defaultInt); }

int ReadInt(ConfigFile& cfg, ConfigKey key, int def) {
    const auto& d = KeyDef(key);
    return cfg.ReadConfigInt(d.section, d.key, def);
}

void WriteInt(ConfigFile& cfg, ConfigKey key, long long value) {
    const auto& d = KeyDef(key);
    cfg.WriteConfigValue(d.section, d.key, std::to_string(value));
}

std::string ReadText(ConfigFile& cfg, ConfigKey key) {
    const auto& d = KeyDef(key);
    return cfg.ReadConfigText(d.section, d.key, d.defaultText);
}

void WriteText(ConfigFile& cfg, ConfigKey key, const std::string& value) {
    const auto& d = KeyDef(key);
    cfg.WriteConfigValue(d.section, d.key, value);
}

std::string PackedDefault(ConfigKey key) {
    const auto& d = KeyDef(key);
    std::string s;
    for (size_t i = 0; i < d.widths.size(); ++i) s += PadNumber(d.defaultFields[i], d.widths[i]);
    return s;
}

int PackedLength(ConfigKey key) {
    const auto& w = KeyDef(key).widths;
    return std::accumulate(w.begin(), w.end(), 0);
}

std::vector<std::string> ReadPackedFields(ConfigFile& cfg, ConfigKey key,
                                          const std::optional<std::string>& defaultOverride) {
    const auto& d = KeyDef(key);
    const std::string def = defaultOverride ? *defaultOverride : PackedDefault(key);
    std::string value = cfg.ReadConfigText(d.section, d.key, def);
    if (static_cast<int>(value.size()) != PackedLength(key)) value = def;
    std::vector<std::string> fields;
    size_t pos = 0;
    for (int w : d.widths) {
        fields.push_back(value.substr(pos, static_cast<size_t>(w)));
        pos += static_cast<size_t>(w);
    }
    return fields;
}

std::vector<std::optional<int>> ReadPacked(ConfigFile& cfg, ConfigKey key) {
    std::vector<std::optional<int>> out;
    for (const auto& f : ReadPackedFields(cfg, key)) {
        // A field is a number only when it is all digits (a sign would not fit the width
        // of a well-formed value anyway).
        bool digits = !f.empty() && f.find_first_not_of("0123456789") == std::string::npos;
        out.push_back(digits ? ParseWholeInt(f) : std::nullopt);
    }
    return out;
}

void WritePacked(ConfigFile& cfg, ConfigKey key, const std::vector<int>& fields) {
    const auto& d = KeyDef(key);
    std::string s;
    for (size_t i = 0; i < fields.size() && i < d.widths.size(); ++i) s += PadNumber(fields[i], d.widths[i]);
    cfg.WriteConfigValue(d.section, d.key, s);
}

void WritePackedText(ConfigFile& cfg, ConfigKey key, const std::vector<std::string>& fields) {
    const auto& d = KeyDef(key);
    std::string s;
    for (const auto& f : fields) s += f;
    cfg.WriteConfigValue(d.section, d.key, s);
}

std::string JoinLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "||";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string SplitLines(const std::string& stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '|' && i + 1 < stored.size() && stored[i + 1] == '|') {
            out += "\r\n";
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

void WriteNote(ConfigFile& cfg) { WriteText(cfg, ConfigKey::Note, LoadText(Text::NoteText)); }

}  // namespace vlm
