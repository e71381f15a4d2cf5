// The four monitor dialogs (FrmNcjc, FrmCPUjc, FrmWljc, FrmCxjc) apart from their
// controls: what each one shows, line by line in reading order, and what its commands do.
// The window builds its controls from MonitorForm and turns its messages into calls on
// MonitorDialogModel.
#pragma once

#include <string>
#include <vector>

#include "core/config/text_table.h"
#include "core/editors/monitor_settings.h"
#include "core/editors/process_picker.h"
#include "platform/config_file.h"
#include "platform/prompter.h"
#include "platform/system.h"
#include "core/scheduling/model.h"

namespace vlm {

enum class MonitorControlType { Label, List, NumberBox, TextBox };

// One control of a dialog line.
struct MonitorControl {
    MonitorControlType type = MonitorControlType::Label;
    std::string caption;               // Label
    int index = -1;                    // List and NumberBox: the n of Co(n)
    std::vector<std::string> entries;  // List: the entry at position p reads p where it is a number
    // Label: names the control to its left (a unit such as "&hours"), so that its access
    // key reaches that control.
    bool namesLeft = false;
};

using MonitorLine = std::vector<MonitorControl>;

struct MonitorForm {
    std::string name;     // FrmNcjc, FrmCPUjc, FrmWljc, FrmCxjc
    std::string caption;  // also the section of its stored state
    std::vector<MonitorLine> lines;
    // FrmCxjc: the buttons cb(3) capture, cb(4) Help and cb(5) Add process, and the timer ti.
    bool programTools = false;
};

// The form of a monitor kind; kinds that are not monitors give the memory dialog's form.
MonitorForm MonitorFormFor(ScheduleKind kind);

// Captions of the buttons every monitor dialog has, cb(0)-cb(2), and their tooltip texts.
inline constexpr Text kMonitorButtonCaptions[3] = {Text::ButtonOk, Text::ButtonApply, Text::ButtonCancelDialog};
inline constexpr Text kMonitorButtonTips[3] = {Text::TipOk, Text::TipApply, Text::TipCancel};
// FrmCxjc's Help and Add process, cb(4) and cb(5); cb(3) reads CaptureCaption().
inline constexpr Text kMonitorHelpCaption = Text::ButtonHelpDialog;
inline constexpr Text kMonitorAddProcessCaption = Text::ButtonAddProcess;
// The capture timer ti.
inline constexpr unsigned kCaptureIntervalMs = 100;

class MonitorDialogModel {
public:
    MonitorDialogModel(ConfigFile& cfg, Prompter& prompter, System& system, ScheduleKind kind);

    const MonitorForm& Form() const { return form_; }
    ScheduleKind Kind() const { return state_.kind; }

    // Loading: the stored state, as the controls are to show it. The capture timer is off.
    void Load();
    // What the controls show; the window writes the user's choices into it before each
    // command below and shows it again afterwards.
    MonitorSettings& State() { return state_; }
    bool HasNumberBox() const;

    // The number box lost the focus: CheckNumberBox (text 137 on refusal).
    void NumberBoxLeft();
    // Ok and Apply: the number box checked, then everything stored. Cancel stores nothing
    // and needs no call.
    void Store();

    // FrmCxjc's capture button: toggles the timer ti; its caption follows.
    void ToggleCapture() { capturing_ = !capturing_; }
    bool Capturing() const { return capturing_; }
    std::string CaptureCaption() const;
    // One tick of ti: the title of the focus window, unless it is `own` or has no title,
    // becomes the program name. While a window of the dialog's own is open over it (the
    // process picker, a message box) nothing is taken: that window is not the program the
    // user points at. Returns whether the name changed.
    bool CaptureTick(WindowHandle own, bool ownWindowOpen);
    // cb(4): the help text in an information box.
    void Help();
    // cb(5) opens the process picker for this target; the picker's Add hands its names here.
    static constexpr ProcessPickerTarget PickerTarget() { return ProcessPickerTarget::ProgramMonitor; }
    void ProcessesPicked(const std::vector<std::string>& names);

private:
    ConfigFile& cfg_;
    Prompter& prompter_;
    System& system_;
    MonitorForm form_;
    MonitorSettings state_;
    bool capturing_ = false;
};

}  // namespace vlm
