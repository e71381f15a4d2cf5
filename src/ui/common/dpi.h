// Twips and pixels: geometry is stored in twips and converted with the window's DPI at
// the edge to Win32, nowhere else.
#pragma once

#include <windows.h>

namespace vlm {

// The DPI of a window (96 before it exists).
UINT WindowDpi(HWND hwnd);
inline int TwipsToPixels(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }
inline int PixelsToTwips(int pixels, UINT dpi) { return MulDiv(pixels, 1440, static_cast<int>(dpi)); }
// The system's message font at that DPI; the caller deletes it.
HFONT CreateMessageFont(UINT dpi);
// Scales a layout value given at 96 DPI.
inline int Scale(int value96, UINT dpi) { return MulDiv(value96, static_cast<int>(dpi), 96); }

}  // namespace vlm
