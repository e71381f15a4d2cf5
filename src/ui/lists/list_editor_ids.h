// Control ids of the list editors, for the windows and for tests that drive them.
#pragma once

#include <windows.h>

namespace vlm {

inline constexpr int kListBoxId = 2000;    // ls
inline constexpr int kListLabelId = 2001;  // La(0)
// Btn(0)-Btn(14): Ok and Cancel are the dialog's own.
inline constexpr int ListButtonId(int n) { return n == 0 ? IDOK : n == 2 ? IDCANCEL : 2100 + n; }
inline constexpr int kListNameBoxId = 2200;        // Te of FrmGbcx
inline constexpr int kListNameLabelId = 2201;      // its label
inline constexpr int kListIntervalId = 2202;       // the interval box of FrmSdtp
inline constexpr int kListIntervalLabelId = 2203;  // "Change picture after"
inline constexpr int kListIntervalUnitId = 2204;   // "&seconds"

}  // namespace vlm
