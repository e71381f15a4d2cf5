// Window transparency through the layered style.
#pragma once

#include <windows.h>

namespace vlm {

// alpha 0-255 (0 fully transparent); 255 removes the layered style, so the window is drawn
// as any other.
void SetWindowOpacity(HWND window, int alpha);

}  // namespace vlm
