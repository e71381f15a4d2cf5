// FitListWidth: a list box's horizontal scroll range made as wide as its widest item, so
// that long names can be scrolled into view; ItemAtPoint: the item under the pointer.
#pragma once

#include <windows.h>

#include <string>

namespace vlm {

// Measures every item in the list's font and sets LB_SETHORIZONTALEXTENT to the widest
// plus a margin of 30 pixels at 96 DPI. Returns the extent set.
int FitListWidth(HWND list);

// The text of the item at a point of the list's client area (pixels); empty when the point
// lies outside every item.
std::string ItemAtPoint(HWND list, int x, int y);

}  // namespace vlm
