// frmDsdc1 "Multi-Running(general)": the 94 boxes of the weekday grid in three frames
// (days, hours, minutes), over GridEditorModel.
#pragma once

#include <windows.h>

#include "core/editors/grid_editor.h"
#include "ui/common/dialog.h"
#include "ui/common/tool_tip.h"

namespace vlm {

// Chk(0)-Chk(93), the three frames, and Btn(0)-Btn(2).
inline constexpr int kGridChkId = 1500;    // + box
inline constexpr int kGridFrameId = 1600;  // + frame 0-2
inline constexpr int GridBtnId(int n) { return n == 0 ? IDOK : n == 2 ? IDCANCEL : 1610 + n; }

class GridEditorDialog : public Dialog {
public:
    explicit GridEditorDialog(ConfigFile& config) : model_(config) {}

private:
    std::string Caption() const override;
    void OnCreate() override;
    std::optional<SIZE> Layout() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnDestroy() override { tips_.Destroy(); }

    void applyEnabled();

    GridEditorModel model_;
    ToolTip tips_;
};

}  // namespace vlm
