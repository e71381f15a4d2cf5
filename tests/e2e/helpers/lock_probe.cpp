// Tells from inside Wine how the lock screen stands, for the tests that drive it from the
// X display: "lock=<shown> foreground=<it has the focus> top=<no window above it>".
// With the argument "text": what another program gets when it asks the lock screen's
// password box for its text, "gettext=<WM_GETTEXT's answer> getline=<EM_GETLINE's answer>".
// With "post": posts the lock screen and the main window what would end them if they
// listened (the window's end, close, quit), prints "posted=<how many>".
// With "mains": how many main windows there are, "mains=<n>". With "responds": whether the
// lock screen answers a message within 0.3 s, "responds=<0|1>".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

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
    if (argc > 1 && std::strcmp(argv[1], "post") == 0) {
        int posted = 0;
        HWND main = FindWindowA("VelmoraMain", nullptr);
        for (HWND target : {lock, main}) {
            if (!target) continue;
            for (UINT msg : {UINT{WM_APP + 1}, UINT{WM_APP + 2}, UINT{WM_CLOSE}, UINT{WM_DESTROY}, UINT{WM_NCDESTROY}})
                posted += PostMessageA(target, msg, 0, 0) ? 1 : 0;
            posted += PostMessageA(target, WM_SYSCOMMAND, SC_CLOSE, 0) ? 1 : 0;
            posted += PostThreadMessageA(GetWindowThreadProcessId(target, nullptr), WM_QUIT, 0, 0) ? 1 : 0;
        }
        std::printf("posted=%d\n", posted);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "responds") == 0) {
        DWORD_PTR answer = 0;
        const bool responds =
            lock && SendMessageTimeoutA(lock, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 300, &answer) != 0;
        std::printf("responds=%d\n", responds ? 1 : 0);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "mains") == 0) {
        int mains = 0;
        for (HWND w = FindWindowA("VelmoraMain", nullptr); w; w = FindWindowExA(nullptr, w, "VelmoraMain", nullptr))
            ++mains;
        std::printf("mains=%d\n", mains);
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
