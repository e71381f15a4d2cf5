#include "core/editors/monitor_dialog.h"

#include "core/probes/system_readings.h"
#include "core/config/text_table.h"

namespace vlm {

namespace {

using T = MonitorControlType;

MonitorControl label(Text caption, bool namesLeft = false) {
    MonitorControl c;
    c.caption = LoadText(caption);
    c.namesLeft = namesLeft;
    return c;
}

MonitorControl list(int index, std::vector<std::string> entries) {
    MonitorControl c;
    c.type = T::List;
    c.index = index;
    c.entries = std::move(entries);
    return c;
}

// A list whose positions 0..last read as their numbers.
MonitorControl numbers(int index, int last) {
    std::vector<std::string> entries;
    for (int v = 0; v <= last; ++v) entries.push_back(std::to_string(v));
    return list(index, std::move(entries));
}

MonitorControl numberBox(int index) {
    MonitorControl c;
    c.type = T::NumberBox;
    c.index = index;
    return c;
}

MonitorControl textBox() {
    MonitorControl c;
    c.type = T::TextBox;
    return c;
}

MonitorControl comparison(int index) { return list(index, {LoadText(Text::MoreThan), LoadText(Text::LessThan)}); }

// "Co(0) &hours Co(1) &minutes Co(2) &seconds", each list up to its kind's last position.
void appendSpan(MonitorLine& line, ScheduleKind kind) {
    const Text units[3] = {Text::UnitHoursAccess, Text::UnitMinutesAccess, Text::UnitSecondsAccess};
    for (int i = 0; i < 3; ++i) {
        line.push_back(numbers(i, MonitorSettings::ListMax(kind, static_cast<size_t>(i))));
        line.push_back(label(units[i], true));
    }
}

}  // namespace

MonitorForm MonitorFormFor(ScheduleKind kind) {
    MonitorForm f;
    f.caption = ScheduleName(kind);
    MonitorLine first, second;
    switch (kind) {
        case ScheduleKind::MonitorCpu:
            f.name = "FrmCPUjc";
            first = {label(Text::WatchCpu), comparison(3)};
            second = {numbers(4, MonitorSettings::ListMax(kind, 4)), label(Text::PercentFor, true)};
            break;
        case ScheduleKind::MonitorNetwork:
            f.name = "FrmWljc";
            first = {label(Text::WatchNetwork), list(3, {LoadText(Text::Download), LoadText(Text::Upload)}), comparison(4)};
            second = {numberBox(5), label(Text::KbPerSecondFor, true)};
            break;
        case ScheduleKind::MonitorProgram:
            f.name = "FrmCxjc";
            first = {label(Text::WatchProgram), list(3, {LoadText(Text::Running), LoadText(Text::Closing)})};
            second = {label(Text::ForWord)};
            f.programTools = true;
            break;
        default:
            kind = ScheduleKind::MonitorMemory;
            f.caption = ScheduleName(kind);
            f.name = "FrmNcjc";
            first = {label(Text::WatchMemory), comparison(3)};
            second = {numberBox(4), label(Text::KbFor, true)};
            break;
    }
    appendSpan(second, kind);
    f.lines = {first, second};
    if (f.programTools) f.lines.push_back({label(Text::ProgramToMonitor), textBox()});
    return f;
}

MonitorDialogModel::MonitorDialogModel(ConfigFile& cfg, Prompter& prompter, System& system, ScheduleKind kind)
    : cfg_(cfg), prompter_(prompter), system_(system), form_(MonitorFormFor(kind)) {
    state_.kind = kind >= ScheduleKind::MonitorMemory ? kind : ScheduleKind::MonitorMemory;
}

void MonitorDialogModel::Load() {
    state_ = LoadMonitorSettings(cfg_, state_.kind);
    capturing_ = false;
}

bool MonitorDialogModel::HasNumberBox() const {
    return state_.kind == ScheduleKind::MonitorMemory || state_.kind == ScheduleKind::MonitorNetwork;
}

void MonitorDialogModel::NumberBoxLeft() {
    if (HasNumberBox()) CheckNumberBox(state_.threshold, prompter_);
}

void MonitorDialogModel::Store() { StoreMonitorSettings(cfg_, prompter_, state_); }

std::string MonitorDialogModel::CaptureCaption() const { return LoadText(capturing_ ? Text::StopCaptureCaption : Text::StartCaptureCaption); }

bool MonitorDialogModel::CaptureTick(WindowHandle own, bool ownWindowOpen) {
    if (ownWindowOpen) return false;
    std::string title;
    if (CaptureForegroundTitle(system_, own, title) <= 0 || title == state_.programName) return false;
    state_.programName = title;
    return true;
}

void MonitorDialogModel::Help() { prompter_.Inform(LoadText(Text::ProgramCaptureHelp)); }

void MonitorDialogModel::ProcessesPicked(const std::vector<std::string>& names) {
    if (!names.empty()) state_.programName = names.front();
}

}  // namespace vlm
