// Values of the settings file as a user may have edited them: the first byte picks the key,
// the rest is its stored value. Every reader takes it, and what the program writes back
// from what it read reads back the same.
#include "core/config/app_settings.h"
#include "core/config/config_store.h"
#include "fuzz_support.h"
#include "platform/fakes/fake_data_protection.h"
#include "platform/fakes/memory_config_file.h"

namespace vlm {
namespace {

// The profile functions drop outer blanks and one pair of outer quotes from every value,
// so only a file whose values have none of them can be expected to read back exactly.
bool Plain(const std::string& text) {
    auto bare = [](char c) { return c != ' ' && c != '\t' && c != '"' && c != '\''; };
    return text.empty() || (bare(text.front()) && bare(text.back()));
}

bool PlainValues(MemoryConfigFile& file) {
    for (const auto& [section, keys] : file.sections())
        for (const auto& [key, value] : keys)
            if (!Plain(value)) return false;
    return true;
}

bool SameSettings(const AppSettings& a, const AppSettings& b) {
    return a.SettingsFlags == b.SettingsFlags && a.SoundFiles == b.SoundFiles &&
           a.SettingsChoices == b.SettingsChoices && a.Opacity == b.Opacity && a.Hotkeys == b.Hotkeys &&
           a.AutoLogonUser == b.AutoLogonUser && a.AutoLogonPassword == b.AutoLogonPassword;
}

void CheckPacked(MemoryConfigFile& cfg, ConfigKey key) {
    const ConfigKeyDef& def = KeyDef(key);
    const auto texts = ReadPackedFields(cfg, key);
    FUZZ_CHECK(texts.size() == def.widths.size());
    for (size_t i = 0; i < texts.size(); ++i) FUZZ_CHECK(static_cast<int>(texts[i].size()) == def.widths[i]);
    const auto numbers = ReadPacked(cfg, key);
    FUZZ_CHECK(numbers.size() == def.widths.size());
    // Fields that are numbers of their width write back as they were read.
    std::vector<int> fields;
    for (size_t i = 0; i < numbers.size(); ++i)
        fields.push_back(numbers[i] && *numbers[i] >= 0 ? *numbers[i] : def.defaultFields[i]);
    MemoryConfigFile out;
    WritePacked(out, key, fields);
    const auto again = ReadPacked(out, key);
    for (size_t i = 0; i < fields.size(); ++i) FUZZ_CHECK(again[i] == fields[i]);
}

}  // namespace
}  // namespace vlm

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vlm;
    FuzzInput in(data, size);
    const auto key = static_cast<ConfigKey>(in.Byte() % static_cast<int>(ConfigKey::Count));
    const std::string value = in.Rest();
    const ConfigKeyDef& def = KeyDef(key);
    MemoryConfigFile cfg;
    cfg.WriteConfigValue(def.section, def.key, value);

    switch (def.layout) {
        case Layout::Int: {
            const int n = ReadInt(cfg, key);
            MemoryConfigFile out;
            WriteInt(out, key, n);
            FUZZ_CHECK(ReadInt(out, key) == n);
            break;
        }
        case Layout::Text: {
            const std::string text = ReadText(cfg, key);
            if (text.find_first_of("\r\n") == std::string::npos) FUZZ_CHECK(JoinLines(SplitLines(text)) == text);
            break;
        }
        case Layout::Packed: CheckPacked(cfg, key); break;
    }

    // The records read at start-up, from a file holding this value, survive a save.
    FakeDataProtection protection;
    const AppSettings settings = LoadAppSettings(cfg, protection);
    MemoryConfigFile saved;
    SaveAppSettings(saved, protection, settings);
    if (PlainValues(saved)) FUZZ_CHECK(SameSettings(LoadAppSettings(saved, protection), settings));

    ScheduleFields fields;
    LoadScheduleFields(cfg, fields);
    for (int f = 0; f < kScheduleFieldCount; ++f) {
        const int p = fields.positions[f];
        FUZZ_CHECK(p >= 0 && p <= ScheduleFields::MaxPosition(static_cast<ScheduleField>(f)));
    }
    MemoryConfigFile main;
    SaveScheduleFields(main, fields);
    ScheduleFields again;
    LoadScheduleFields(main, again);
    FUZZ_CHECK(again.positions == fields.positions);
    return 0;
}
