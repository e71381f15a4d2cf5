// Small helpers of the reminder windows.
#pragma once

#include <windows.h>

#include <algorithm>
#include <string>

#include "ui/common/dpi.h"

namespace vlm {

// Brings the window to the front and keeps it above other windows, or lets it go.
inline void SetTopmost(HWND window, bool topmost) {
    SetForegroundWindow(window);
    SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The room of a text of CR LF separated lines in that font.
inline SIZE LinesExtent(HWND window, HFONT font, const std::string& text) {
    SIZE total{0, 0};
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        const SIZE line = CaptionExtent(window, font, text.substr(start, end - start));
        total.cx = std::max(total.cx, line.cx);
        total.cy += line.cy;
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return total;
}

}  // namespace vlm
