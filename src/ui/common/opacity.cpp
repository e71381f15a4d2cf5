#include "ui/common/opacity.h"

#include <algorithm>

namespace vlm {

void SetWindowOpacity(HWND window, int alpha) {
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_EXSTYLE);
    if (alpha >= 255) {
        if (style & WS_EX_LAYERED) SetWindowLongPtrA(window, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
        return;
    }
    if (!(style & WS_EX_LAYERED)) SetWindowLongPtrA(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), LWA_ALPHA);
}

}  // namespace vlm
