#include "core/desktop/window_geometry.h"

namespace vlm {

Rect RescueWindow(Rect w, int screenWidth, int screenHeight) {
    if (w.left < -w.width) w.left = 0;
    if (w.top < -w.height) w.top = 0;
    if (w.left > screenWidth) w.left = screenWidth - w.width;
    if (w.top > screenHeight) w.top = screenHeight - w.height;
    return w;
}

Rect PullOntoScreen(Rect w, int screenWidth, int screenHeight) {
    if (w.left + w.width > screenWidth) w.left = screenWidth - w.width;
    if (w.top + w.height > screenHeight) w.top = screenHeight - w.height;
    if (w.left < 0) w.left = 0;
    if (w.top < 0) w.top = 0;
    return w;
}

}  // namespace vlm
