#include "core/editors/monitor_settings.h"

#include <algorithm>

#include "base/errors.h"
#include "base/text_util.h"
#include "core/config/config_store.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {
constexpr size_t kMaxHistory = 19;

ConfigKey comboKey(ScheduleKind kind) {
    switch (kind) {
        case ScheduleKind::MonitorMemory: return ConfigKey::MemoryComboBox;
        case ScheduleKind::MonitorCpu: return ConfigKey::CpuComboBox;
        case ScheduleKind::MonitorNetwork: return ConfigKey::NetworkComboBox;
        default: return ConfigKey::ProgramComboBox;
    }
}

std::optional<ConfigKey> historyKey(ScheduleKind kind) {
    if (kind == ScheduleKind::MonitorMemory) return ConfigKey::MemoryHistory0;
    if (kind == ScheduleKind::MonitorNetwork) return ConfigKey::NetworkHistory0;
    return std::nullopt;
}
}  // namespace

bool CheckNumberBox(NumberBox& box, Prompter& prompter) {
    std::string text = Trim(box.text);
    if (text.empty()) {
        box.text = "0";
        return false;
    }
    const bool digitsOnly = text.find_first_not_of("0123456789") == std::string::npos;
    std::optional<int> value = digitsOnly && text.size() <= 10 ? ParseWholeInt(text) : std::nullopt;
    if (!value) {
        box.text = "0";
        prompter.Inform(LoadText(Text::EnterIntegerUpToMax));
        return false;
    }
    box.text = text;
    auto& h = box.history;
    if (h.empty())
        h.push_back(text);
    else if (h.size() < kMaxHistory && std::find(h.begin(), h.end(), text) == h.end())
        h.insert(h.begin(), text);
    return true;
}

int MonitorSettings::ListMax(ScheduleKind kind, size_t index) {
    if (index == 0) return 99;
    if (index <= 2) return kind == ScheduleKind::MonitorProgram ? 99 : 59;
    if (kind == ScheduleKind::MonitorCpu && index == 4) return 100;
    return 1;  // comparison, direction, state: two entries
}

bool MonitorSettings::SetPosition(size_t index, int position) {
    if (index >= positions.size() || position < 0 || position > ListMax(kind, index)) return false;
    positions[index] = position;
    return true;
}

MonitorSettings LoadMonitorSettings(ConfigFile& cfg, ScheduleKind kind) {
    MonitorSettings s;
    s.kind = kind;
    const ConfigKey combo = comboKey(kind);
    const auto& def = KeyDef(combo).defaultFields;
    s.positions.assign(def.begin(), def.end());
    auto stored = ReadPacked(cfg, combo);
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i]) s.SetPosition(i, *stored[i]);
    if (auto hk = historyKey(kind)) {
        const auto& section = KeyDef(*hk).section;
        for (int i = 1; i <= static_cast<int>(kMaxHistory); ++i) {
            std::string v = cfg.ReadConfigText(section, std::to_string(i), "");
            if (!v.empty()) s.threshold.history.push_back(v);
        }
        s.threshold.text = ReadText(cfg, *hk);
    }
    if (kind == ScheduleKind::MonitorProgram) s.programName = Trim(ReadText(cfg, ConfigKey::ProgramTextBox));
    return s;
}

void StoreMonitorSettings(ConfigFile& cfg, Prompter& prompter, MonitorSettings& s) {
    if (auto hk = historyKey(s.kind)) {
        CheckNumberBox(s.threshold, prompter);
        WriteText(cfg, *hk, s.threshold.text);
        const auto& section = KeyDef(*hk).section;
        for (size_t i = 0; i < s.threshold.history.size(); ++i)
            cfg.WriteConfigValue(section, std::to_string(i + 1), s.threshold.history[i]);
    }
    if (s.kind == ScheduleKind::MonitorProgram) WriteText(cfg, ConfigKey::ProgramTextBox, Trim(s.programName));
    WritePacked(cfg, comboKey(s.kind), s.positions);
}

namespace {
// A threshold that is not a whole number counts as 0; the error is reported and Start goes on.
long long thresholdOf(const std::string& text) {
    if (auto v = ParseWholeInt(text)) return *v;
    ReportError(FormatText(LoadText(Text::ThresholdNotNumber), {text}));
    return 0;
}
}  // namespace

MonitorStart MonitorStartValues(const MonitorSettings& s) {
    MonitorStart m;
    m.spanHours = s.positions[0];
    m.spanMinutes = s.positions[1];
    m.spanSeconds = s.positions[2];
    switch (s.kind) {
        case ScheduleKind::MonitorMemory:
            m.params.Comparison = s.positions[3];
            m.params.Threshold = thresholdOf(s.threshold.text);
            break;
        case ScheduleKind::MonitorCpu:
            m.params.Comparison = s.positions[3];
            m.params.Threshold = s.positions[4];
            break;
        case ScheduleKind::MonitorNetwork:
            m.params.Direction = s.positions[3];
            m.params.Comparison = s.positions[4];
            m.params.Threshold = thresholdOf(s.threshold.text);
            break;
        default:
            m.params.ProgramState = s.positions[3];
            m.params.ProgramName = Trim(s.programName);
            break;
    }
    return m;
}

GeneralGrid LoadGeneralGrid(ConfigFile& cfg) {
    GeneralGrid grid{};
    auto fields = ReadPacked(cfg, ConfigKey::GeneralCheckBox);
    for (size_t i = 0; i < grid.size() && i < fields.size(); ++i) grid[i] = fields[i].value_or(0) == 1;
    return grid;
}

void StoreGeneralGrid(ConfigFile& cfg, const GeneralGrid& grid) {
    std::vector<int> fields(grid.begin(), grid.end());
    WritePacked(cfg, ConfigKey::GeneralCheckBox, fields);
}

}  // namespace vlm
