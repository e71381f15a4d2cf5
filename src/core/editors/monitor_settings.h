// The stored state of the four monitor dialogs and of the weekday/hour/minute grid, as
// their Ok and Apply store it and as Start and the command line read and set it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/config_file.h"
#include "platform/prompter.h"
#include "core/scheduling/model.h"

namespace vlm {

// A number box with its history (the memory and network thresholds).
struct NumberBox {
    std::string text = "0";
    std::vector<std::string> history;  // newest first, at most 19
};

// Checks the box's text; a valid number is recorded in the history. A refused text becomes
// "0" and text 137 is shown. Returns whether the text was accepted.
bool CheckNumberBox(NumberBox& box, Prompter& prompter);

struct MonitorSettings {
    ScheduleKind kind = ScheduleKind::MonitorMemory;
    // List positions in the dialog's stored order: hours, minutes, seconds, then the kind's
    // own lists (memory: comparison; CPU: comparison, percentage; network: direction,
    // comparison; program: state).
    std::vector<int> positions;
    NumberBox threshold;      // memory and network
    std::string programName;  // program

    static int ListMax(ScheduleKind kind, size_t index);
    // Sets a position when its list has it; returns whether it did.
    bool SetPosition(size_t index, int position);
};

MonitorSettings LoadMonitorSettings(ConfigFile& cfg, ScheduleKind kind);
// Ok/Apply: the number box is checked first, then everything is written.
void StoreMonitorSettings(ConfigFile& cfg, Prompter& prompter, MonitorSettings& settings);

// What Start reads from a monitor dialog.
struct MonitorStart {
    MonitorParams params;
    int spanHours = 0, spanMinutes = 0, spanSeconds = 0;
};
MonitorStart MonitorStartValues(const MonitorSettings& settings);

// The weekday/hour/minute grid as stored by its editor.
GeneralGrid LoadGeneralGrid(ConfigFile& cfg);
void StoreGeneralGrid(ConfigFile& cfg, const GeneralGrid& grid);

}  // namespace vlm
