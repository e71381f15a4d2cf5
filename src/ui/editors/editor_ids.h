// Control ids of the editor dialogs, for the windows and for tests that drive them.
#pragma once

#include <windows.h>

namespace vlm {

// The monitor dialogs: Co(n), cb(n), te, and the labels in creation order.
inline constexpr int kMonitorCoId = 1000;  // + n
inline constexpr int MonitorCbId(int n) { return n == 0 ? IDOK : n == 2 ? IDCANCEL : 1100 + n; }
inline constexpr int kMonitorTeId = 1200;
inline constexpr int kMonitorLabelId = 1300;  // + label number

// frmProc.
inline constexpr int kPickerListId = 1400;
inline constexpr int kPickerLabelId = 1401;
inline constexpr int kPickerWarningId = 1402;
inline constexpr int kPickerRefreshId = 1403;
inline constexpr int kPickerAddId = IDOK;
inline constexpr int kPickerCloseId = IDCANCEL;

}  // namespace vlm
