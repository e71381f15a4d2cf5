// Twips and pixels: geometry is stored in twips and converted with the window's DPI at
// the edge to Win32, nowhere else.
#pragma once

#include <windows.h>

#include <string>

namespace vlm {

// The DPI of a window (96 before it exists).
UINT WindowDpi(HWND hwnd);
inline int TwipsToPixels(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), 1440); }
inline int PixelsToTwips(int pixels, UINT dpi) { return MulDiv(pixels, 1440, static_cast<int>(dpi)); }
// The system's message font at that DPI; the caller deletes it.
HFONT CreateMessageFont(UINT dpi);
// Scales a layout value given at 96 DPI.
inline int Scale(int value96, UINT dpi) { return MulDiv(value96, static_cast<int>(dpi), 96); }

// Width and height of a caption drawn in font, access-key ampersands left out (the height
// of a line when the caption is empty).
SIZE CaptionExtent(HWND window, HFONT font, const std::string& caption);
// The same in a device context that has the font selected already (for many captions in a row).
SIZE CaptionExtent(HDC dc, const std::string& caption);
// The room a control needs around its caption at dpi, so that the caption shows whole:
// a check box's glyph and gap, a push button's border, a group box's indent on both sides,
// a drop-down list's arrow.
inline int CheckBoxWidth(int captionWidth, UINT dpi) { return captionWidth + Scale(22, dpi); }
inline int PushButtonWidth(int captionWidth, UINT dpi) { return captionWidth + Scale(16, dpi); }
inline int GroupBoxWidth(int captionWidth, UINT dpi) { return captionWidth + Scale(20, dpi); }
inline int DropDownWidth(int entryWidth, UINT dpi) { return entryWidth + Scale(28, dpi); }
// The outer size of a window for a client size, with the frame of that DPI.
SIZE WindowSizeForClient(HWND window, int clientWidth, int clientHeight, UINT dpi);

}  // namespace vlm
