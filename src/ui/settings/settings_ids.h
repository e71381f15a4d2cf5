// Control ids of frmSz, for the window and for tests that drive it. The settings lie on the
// panel pic(0) inside the viewport pic(1); the scroll bar and the buttons below belong to
// the dialog itself.
#pragma once

#include <windows.h>

namespace vlm {

inline constexpr int SettingsChkId(int n) { return 3000 + n; }  // chk(0)-chk(24), chk(97)-chk(99)
// The two check boxes of the "Sleep" frame, after the settings flags.
inline constexpr int kSettingsChkWakeForTasks = 23;
inline constexpr int kSettingsChkPerformMissed = 24;
inline constexpr int SettingsCboId(int n) { return 3200 + n; }  // Cbo(0)-Cbo(3)
inline constexpr int SettingsTxtId(int n) { return 3300 + n; }  // Txt(0)-Txt(3)
// Btn(0)-Btn(17); Ok and Cancel are the dialog's own.
inline constexpr int SettingsBtnId(int n) { return n == 12 ? IDOK : n == 14 ? IDCANCEL : 3400 + n; }
inline constexpr int SettingsHsId(int n) { return 3500 + n; }  // HS(0), HS(1)
inline constexpr int kSettingsVsId = 3600;
inline constexpr int kSettingsViewportId = 3700;                  // pic(1)
inline constexpr int kSettingsPanelId = 3701;                     // pic(0)
inline constexpr int SettingsLabelId(int n) { return 3800 + n; }  // 0 is la(4)
inline constexpr int SettingsFrameId(int n) { return 3900 + n; }

// A control of the dialog by its id, wherever it lies.
inline HWND SettingsControl(HWND dialog, int id) {
    if (HWND own = GetDlgItem(dialog, id)) return own;
    HWND panel = GetDlgItem(GetDlgItem(dialog, kSettingsViewportId), kSettingsPanelId);
    return panel ? GetDlgItem(panel, id) : nullptr;
}

}  // namespace vlm
