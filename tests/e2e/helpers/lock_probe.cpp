// Tells from inside Wine how the lock screen stands, for the tests that drive it from the
// X display: "lock=<shown> foreground=<it has the focus> top=<no window above it>".
#include <windows.h>

#include <cstdio>

int main() {
    HWND lock = FindWindowA("VelmoraLock", nullptr);
    const bool shown = lock && IsWindowVisible(lock);
    // The first visible window in the z-order, top-most ones first.
    HWND top = GetTopWindow(nullptr);
    while (top && !IsWindowVisible(top)) top = GetWindow(top, GW_HWNDNEXT);
    std::printf("lock=%d foreground=%d top=%d\n", shown ? 1 : 0, shown && GetForegroundWindow() == lock ? 1 : 0,
                shown && top == lock ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
