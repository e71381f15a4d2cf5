// FrmNcjc "Monitor memory", FrmCPUjc "Monitor CPU", FrmWljc "Monitor network" and FrmCxjc
// "Monitor program": the controls of MonitorForm, translated into MonitorDialogModel calls.
#pragma once

#include <vector>

#include "core/editors/monitor_dialog.h"
#include "ui/common/tool_tip.h"
#include "ui/common/dialog.h"

namespace vlm {

class MonitorDialog : public Dialog {
public:
    MonitorDialog(ConfigFile& cfg, Prompter& prompter, System& system, ScheduleKind kind);
    ~MonitorDialog() override;

private:
    std::string Caption() const override { return model_.Form().caption; }
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    std::optional<LRESULT> OnMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

    HWND createControl(const MonitorControl& c, int& labelNumber);
    void readControls();
    void showNumberBox();
    void numberBoxLeft();
    void store();
    void toggleCapture();
    void captureTick();
    void addProcess();

    struct Slot {
        HWND hwnd;
        const MonitorControl* control;
    };

    System& system_;
    MonitorDialogModel model_;
    ToolTip tips_;
    std::vector<std::vector<Slot>> lines_;  // in reading order
    HWND numberBox_ = nullptr;
};

}  // namespace vlm
