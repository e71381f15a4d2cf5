#include "core/probes/system_readings.h"

#include <algorithm>

namespace vlm {

std::vector<std::string> ProcessNames(const std::vector<ProcessEntry>& processes) {
    std::vector<std::string> names;
    names.reserve(processes.size());
    for (const auto& p : processes) names.push_back(p.exeName);
    return names;
}

bool HasProcessNamed(const std::vector<ProcessEntry>& processes, const std::string& name) {
    return std::any_of(processes.begin(), processes.end(), [&](const ProcessEntry& p) { return p.exeName == name; });
}

int CaptureForegroundTitle(System& system, WindowHandle own, std::string& text) {
    std::string title = system.ForegroundWindowTitle(own);
    if (title.size() > 254) title.resize(254);
    if (!title.empty()) text = title;
    return static_cast<int>(title.size());
}

}  // namespace vlm
