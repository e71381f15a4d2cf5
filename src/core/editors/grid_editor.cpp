#include "core/editors/grid_editor.h"

#include "core/config/text_table.h"
#include "core/editors/monitor_settings.h"

namespace vlm {

namespace {
std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
}  // namespace

std::string GridCaption(int index) {
    if (index == kGridDaily) return LoadText(Text::GridDaily);
    if (index < kGridFirstHour) return LoadText(Text::GridMonday + (index - 1));
    if (index < kGridHourly) return twoDigits(index - kGridFirstHour);
    if (index == kGridHourly) return LoadText(Text::GridHourly);
    if (index < kGridMinutely) return twoDigits(index - kGridFirstMinute);
    return LoadText(Text::GridMinutely);
}

void GridEditorModel::Load() { grid_ = LoadGeneralGrid(config_); }

bool GridEditorModel::Enabled(int index) const {
    if (index > kGridDaily && index < kGridFirstHour) return !grid_[kGridDaily];
    if (index >= kGridFirstHour && index < kGridHourly) return !grid_[kGridHourly];
    if (index >= kGridFirstMinute && index < kGridMinutely) return !grid_[kGridMinutely];
    return true;
}

void GridEditorModel::Click(int index, bool checked) {
    if (index >= 0 && index < static_cast<int>(grid_.size())) grid_[static_cast<size_t>(index)] = checked;
}

void GridEditorModel::Store() { StoreGeneralGrid(config_, grid_); }

}  // namespace vlm
