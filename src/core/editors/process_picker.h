// frmProc, "Add process": the running processes offered as names to pick, for the
// program-monitor dialog (one name into its text box) or the close-program list (every
// picked name appended). The window shows the names and hands the selection to Picked().
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"

namespace vlm {

// Who opened the picker; the value also chooses the list's label (text 720 - target).
enum class ProcessPickerTarget { ProgramMonitor = 1, CloseProgramList = 2 };

class ProcessPicker {
public:
    ProcessPicker(System& system, ProcessPickerTarget target) : system_(system), target_(target) {}

    // "&Process list:" or "&Process list(Multiple-choice):".
    std::string ListLabel() const;
    // The close-program list's picker warns that its programs are ended forcibly; its list
    // is shortened to this height so that the warning below it is seen.
    bool ShowsWarning() const { return target_ == ProcessPickerTarget::CloseProgramList; }
    std::optional<int> ShortListHeightTwips() const;
    static std::string Warning();

    // "&Refresh": the executable names of the running processes, in the system's order.
    const std::vector<std::string>& Refresh();

    // "&Add": the names that go to the caller. For the program monitor only the focused
    // line counts, and only while some line is selected; for the close-program list every
    // selected line, in list order. Nothing when the list is empty.
    std::vector<std::string> Picked(const std::vector<int>& selected, int focused) const;

private:
    System& system_;
    ProcessPickerTarget target_;
    std::vector<std::string> names_;
};

}  // namespace vlm
