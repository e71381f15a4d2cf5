// A program for the tests of closing programs: shows a top-level window titled by its
// command line and tells by its exit code how it ended: 10 after WM_CLOSE, 20 after a
// WM_QUIT posted to its window (a terminated process exits with the code it was given).
#include <windows.h>

#include <string>

namespace {
LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CLOSE) {
        DestroyWindow(hwnd);
        PostQuitMessage(10);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = "VelmoraTestWindow";
    RegisterClassA(&wc);
    std::string title = commandLine;
    HWND window = CreateWindowA(wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    // WM_QUIT with wParam 0 was posted from outside; PostQuitMessage(10) from WM_CLOSE.
    return msg.wParam == 10 ? 10 : 20;
}
