// The reference for bench/cost: a plain Win32 window with one label that a one-second
// timer rewrites with the time of day. Nothing else runs in it.
//
// Options add one thing that a real program does, so that its cost can be measured
// against the plain window:
//   --load A.dll,B.dll  load these libraries at start (as imports of the program would)
//   --tooltips          a balloon tooltip control with the label as its tool
//   --button            a push button beside the label
//   --lines N           N read-only edit lines below the label, each rewritten every second
//   --poll MS           one more timer, every MS ms, that reads the label's text back
//   --tray N            a tray icon whose tip and picture change every second, in N calls
//                       (2: tip and picture apart, 1: both in one call)
//
// Usage: bench_bare_window [option...]
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kClassName[] = "BenchBareWindow";
constexpr UINT_PTR kClockTimer = 1, kPollTimer = 2;
constexpr int kLabelId = 100, kLineId = 200;
constexpr UINT kTrayMessage = WM_USER + 1;

int gLines = 0;
int gTrayCalls = 0;

// Shell and common controls are loaded at run time, so that the plain window imports neither.
template <typename Fn>
Fn procAddress(const char* library, const char* name) {
    HMODULE module = LoadLibraryA(library);
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

BOOL shellNotify(DWORD message, NOTIFYICONDATAA* data) {
    static auto notify = procAddress<BOOL(WINAPI*)(DWORD, NOTIFYICONDATAA*)>("shell32.dll", "Shell_NotifyIconA");
    return notify ? notify(message, data) : FALSE;
}

void trayUpdate(HWND hwnd, const SYSTEMTIME& now, const char* text) {
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = hwnd;
    data.uCallbackMessage = kTrayMessage;
    data.hIcon = LoadIconA(nullptr, now.wSecond % 2 ? IDI_INFORMATION : IDI_APPLICATION);
    std::snprintf(data.szTip, sizeof data.szTip, "Bare window | %s", text);
    if (gTrayCalls == 1) {
        data.uFlags = NIF_TIP | NIF_ICON;
        shellNotify(NIM_MODIFY, &data);
        return;
    }
    data.uFlags = NIF_TIP;
    shellNotify(NIM_MODIFY, &data);
    data.uFlags = NIF_ICON;
    shellNotify(NIM_MODIFY, &data);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            if (wp == kClockTimer) {
                SYSTEMTIME now;
                GetLocalTime(&now);
                char text[32];
                std::snprintf(text, sizeof text, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
                SetWindowTextA(GetDlgItem(hwnd, kLabelId), text);
                for (int i = 0; i < gLines; ++i) SetWindowTextA(GetDlgItem(hwnd, kLineId + i), text);
                if (gTrayCalls) trayUpdate(hwnd, now, text);
            } else if (wp == kPollTimer) {
                char text[32];
                GetWindowTextA(GetDlgItem(hwnd, kLabelId), text, sizeof text);
            }
            return 0;
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void loadLibraries(const std::string& list) {
    size_t from = 0;
    while (from < list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string name = list.substr(from, comma - from);
        if (!name.empty() && !LoadLibraryA(name.c_str())) std::fprintf(stderr, "cannot load %s\n", name.c_str());
        from = comma + 1;
    }
}

void addTooltip(HWND owner, HWND tool) {
    auto init = procAddress<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>("comctl32.dll", "InitCommonControlsEx");
    if (!init) return;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    init(&icc);
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_NOPREFIX | TTS_BALLOON, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleA(nullptr), nullptr);
    TOOLINFOA info{};
    info.cbSize = sizeof info;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = owner;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    char text[] = "The time of day";
    info.lpszText = text;
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
}

HWND child(HWND parent, const char* cls, DWORD style, DWORD exStyle, int x, int y, int w, int h, int id) {
    return CreateWindowExA(exStyle, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    bool tooltips = false, button = false;
    int pollMs = 0;
    for (int i = 1; i < __argc; ++i) {
        const char* option = __argv[i];
        const char* value = i + 1 < __argc ? __argv[i + 1] : "";
        if (std::strcmp(option, "--tooltips") == 0) tooltips = true;
        if (std::strcmp(option, "--button") == 0) button = true;
        if (std::strcmp(option, "--load") == 0) loadLibraries(value);
        if (std::strcmp(option, "--lines") == 0) gLines = std::atoi(value);
        if (std::strcmp(option, "--poll") == 0) pollMs = std::atoi(value);
        if (std::strcmp(option, "--tray") == 0) gTrayCalls = std::atoi(value);
    }

    WNDCLASSA wc{};
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, kClassName, "Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320,
                                120 + 26 * gLines, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    HWND label = child(hwnd, "STATIC", SS_CENTER, 0, 10, 30, 200, 20, kLabelId);
    if (button) SetWindowTextA(child(hwnd, "BUTTON", BS_PUSHBUTTON, 0, 220, 26, 80, 26, kLabelId + 1), "Button");
    for (int i = 0; i < gLines; ++i)
        child(hwnd, "EDIT", ES_CENTER | ES_READONLY | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 10, 60 + 26 * i, 290, 22,
              kLineId + i);
    if (tooltips) addTooltip(hwnd, label);
    if (gTrayCalls) {
        NOTIFYICONDATAA data{};
        data.cbSize = sizeof data;
        data.hWnd = hwnd;
        data.uFlags = NIF_MESSAGE | NIF_ICON;
        data.uCallbackMessage = kTrayMessage;
        data.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        shellNotify(NIM_ADD, &data);
    }
    SetTimer(hwnd, kClockTimer, 1000, nullptr);
    if (pollMs > 0) SetTimer(hwnd, kPollTimer, static_cast<UINT>(pollMs), nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    if (gTrayCalls) {
        NOTIFYICONDATAA data{};
        data.cbSize = sizeof data;
        data.hWnd = hwnd;
        shellNotify(NIM_DELETE, &data);
    }
    return 0;
}
