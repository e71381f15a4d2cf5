// Tells from inside Wine how the lock screen stands, for the tests that drive it from the
// X display: "lock=<shown> foreground=<it has the focus> top=<no window above it>".
// With the argument "text": what another program gets when it asks the lock screen's
// password box for its text, "gettext=<WM_GETTEXT's answer> getline=<EM_GETLINE's answer>".
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// The answer of the box to one request for its text, as another program sees it.
void askText(HWND box, UINT msg, const char* name) {
    char buffer[256] = {};
    if (msg == EM_GETLINE) *reinterpret_cast<WORD*>(buffer) = sizeof buffer - 1;
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(box, msg, msg == EM_GETLINE ? 0 : sizeof buffer, reinterpret_cast<LPARAM>(buffer),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        copied = 0;
    if (copied >= sizeof buffer) copied = sizeof buffer - 1;
    buffer[copied] = '\0';
    std::printf("%s=%s", name, buffer);
}

}  // namespace

int main(int argc, char** argv) {
    HWND lock = FindWindowA("VelmoraLock", nullptr);
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        HWND box = lock ? FindWindowExA(lock, nullptr, "Edit", nullptr) : nullptr;
        if (!box) {
            std::printf("no password box\n");
            return 1;
        }
        askText(box, WM_GETTEXT, "gettext");
        std::printf(" ");
        askText(box, EM_GETLINE, "getline");
        std::printf("\n");
        return 0;
    }
    const bool shown = lock && IsWindowVisible(lock);
    // The first visible window in the z-order, top-most ones first.
    HWND top = GetTopWindow(nullptr);
    while (top && !IsWindowVisible(top)) top = GetWindow(top, GW_HWNDNEXT);
    std::printf("lock=%d foreground=%d top=%d\n", shown ? 1 : 0, shown && GetForegroundWindow() == lock ? 1 : 0,
                shown && top == lock ? 1 : 0);
    std::fflush(stdout);
    return 0;
}
