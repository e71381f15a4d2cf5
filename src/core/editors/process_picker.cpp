#include "core/editors/process_picker.h"

#include <algorithm>

#include "core/probes/system_readings.h"
#include "core/config/text_table.h"

namespace vlm {

std::string ProcessPicker::ListLabel() const { return LoadText(target_ == ProcessPickerTarget::ProgramMonitor ? Text::ProcessListSingle : Text::ProcessListMultiple); }

std::optional<int> ProcessPicker::ShortListHeightTwips() const {
    if (!ShowsWarning()) return std::nullopt;
    return 3570;
}

std::string ProcessPicker::Warning() {
    return LoadText(Text::ForceCloseWarning);
}

const std::vector<std::string>& ProcessPicker::Refresh() {
    names_ = ProcessNames(system_.ListProcesses());
    return names_;
}

std::vector<std::string> ProcessPicker::Picked(const std::vector<int>& selected, int focused) const {
    const int count = static_cast<int>(names_.size());
    std::vector<int> lines;
    for (int i : selected)
        if (i >= 0 && i < count) lines.push_back(i);
    if (lines.empty()) return {};
    if (target_ == ProcessPickerTarget::ProgramMonitor) {
        if (focused < 0 || focused >= count) return {};
        return {names_[static_cast<size_t>(focused)]};
    }
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::vector<std::string> picked;
    for (int i : lines) picked.push_back(names_[static_cast<size_t>(i)]);
    return picked;
}

}  // namespace vlm
