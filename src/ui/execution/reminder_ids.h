// Control ids of the reminder windows, for the windows and for tests that drive them.
#pragma once

#include <windows.h>

namespace vlm {

// frmTx: L(0)-L(2), C(0)-C(2).
inline constexpr int TxLabelId(int n) { return 1000 + n; }
inline constexpr int TxButtonId(int n) { return n == 0 ? IDOK : n == 1 ? IDCANCEL : 1102; }
// "&Postpone" and the drop-down list of its spans beside it.
inline constexpr int kTxPostponeId = 1103;
inline constexpr int kTxPostponeSpanId = 1104;

// FrmWzts: txt(0), txt(1), co, chk(0)-chk(2), cb(0)-cb(5), the two labels around co.
inline constexpr int WztsTextId(int n) { return 1200 + n; }
inline constexpr int kWztsDelayId = 1210;
inline constexpr int WztsCheckId(int n) { return 1220 + n; }
inline constexpr int WztsButtonId(int n) { return n == 0 ? IDOK : n == 2 ? IDCANCEL : 1230 + n; }
inline constexpr int WztsLabelId(int n) { return 1240 + n; }

// FrmWzts2: txt and cb.
inline constexpr int kPopupTextId = 1300;
inline constexpr int kPopupCloseId = IDCANCEL;

}  // namespace vlm
