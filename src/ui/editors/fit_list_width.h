// FitListWidth: a list box's horizontal scroll range made as wide as its widest item, so
// that long names can be scrolled into view.
#pragma once

#include <windows.h>

namespace vlm {

// Measures every item in the list's font and sets LB_SETHORIZONTALEXTENT to the widest
// plus a margin of 30 pixels at 96 DPI. Returns the extent set.
int FitListWidth(HWND list);

}  // namespace vlm
